#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// F is not a game key: it speeds up a replay.
enum class Key { Escape, Up, Down, Left, Right, Z, X, Space, Return, Shift, F, Count };

// The first game controller as a classic joystick: axes 0..65535 with the
// centre near 32767, bit 0 of buttons is button 1.
struct JoystickState {
    uint32_t x = 32767;
    uint32_t y = 32767;
    uint32_t buttons = 0;
};

// Everything LatchedInput holds, as plain data: replays record it at the
// start of each frame and put it back when they play.
struct InputSnapshot {
    std::array<bool, static_cast<std::size_t>(Key::Count)> down{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> latched{};
    uint32_t buttonsDown = 0;
    uint32_t buttonsLatched = 0;
    uint32_t axisX = 32767;
    uint32_t axisY = 32767;
    bool attached = false;
    bool operator==(const InputSnapshot&) const = default;
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // True when the key is down now or was pressed since the previous query of it.
    virtual bool keyPressed(Key key) = 0;
    // False when no controller is attached. Buttons latch like keys.
    virtual bool joystick(JoystickState& state) = 0;
};

// Key and button state with the "pressed since the last query" latch, fed by
// press and release events. Both the real window and scripted input use it.
class LatchedInput : public InputSource {
public:
    void setKey(Key key, bool down);
    void setButton(int index, bool down);  // index 0..3 for buttons 1..4
    void setAxes(uint32_t x, uint32_t y);
    void setJoystickAttached(bool attached);
    void releaseAll();
    InputSnapshot snapshot() const;
    void restore(const InputSnapshot& state);

    bool keyPressed(Key key) override;
    bool joystick(JoystickState& state) override;

private:
    std::array<bool, static_cast<std::size_t>(Key::Count)> down_{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> latched_{};
    uint32_t buttonsDown_ = 0;
    uint32_t buttonsLatched_ = 0;
    uint32_t axisX_ = 32767;
    uint32_t axisY_ = 32767;
    bool attached_ = false;
};

// The installed platform's input (platform.h).
bool keyPressed(Key key);
bool readJoystick(JoystickState& state);
