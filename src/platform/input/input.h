#pragma once
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/input/keys.h"

// What the player does with the keyboard; each action has its own keys.
enum class Action { Up, Down, Left, Right, FireBackward, FireForward, Start, Pause, Count };
constexpr std::size_t kActionCount = static_cast<std::size_t>(Action::Count);

using KeyList = std::vector<Key>;
// The keys of every action. By default the game's own: the arrows, Z fires
// backwards, X forwards, Z, X, Space, Return or Shift start, P or Pause pauses.
struct KeyBindings {
    std::array<KeyList, kActionCount> keys = defaultKeys();
    const KeyList& operator[](Action a) const { return keys[static_cast<std::size_t>(a)]; }
    KeyList& operator[](Action a) { return keys[static_cast<std::size_t>(a)]; }
    static std::array<KeyList, kActionCount> defaultKeys();
    bool operator==(const KeyBindings&) const = default;
};

// The first game pad as a classic joystick: axes 0..65535 with the centre
// near 32767, bit 0 of buttons is button 1. A pad's Start button is bit 4
// (kStartButton), outside the four buttons of the classic joystick.
struct JoystickState {
    uint32_t x = 32767;
    uint32_t y = 32767;
    uint32_t buttons = 0;
};
constexpr int kStartButton = 4;
// A pad's Select/Back: opens the menu on the title, where Start starts the
// game. It latches apart from the joystick's buttons and is never recorded.
constexpr int kBackButton = 5;

// Everything LatchedInput holds, as plain data: replays record it at the
// start of each frame and put it back when they play.
// The keys are bits: a replay holds one of these for every change of input.
struct InputSnapshot {
    std::bitset<static_cast<std::size_t>(Key::Count)> down;
    std::bitset<static_cast<std::size_t>(Key::Count)> latched;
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
    // True when the pad's Start button was pressed since the previous call;
    // a latch of its own, apart from the one joystick() clears.
    virtual bool padStartPressed() { return false; }
    // The same for the pad's Select/Back button.
    virtual bool padBackPressed() { return false; }
};

// Key and button state with the "pressed since the last query" latch, fed by
// press and release events. Both the real window and scripted input use it.
class LatchedInput : public InputSource {
public:
    void setKey(Key key, bool down);
    void setButton(int index, bool down);  // index 0..3 for buttons 1..4, kStartButton, kBackButton
    void setAxes(uint32_t x, uint32_t y);
    void setJoystickAttached(bool attached);
    void releaseAll();
    InputSnapshot snapshot() const;
    void restore(const InputSnapshot& state);

    bool keyPressed(Key key) override;
    bool joystick(JoystickState& state) override;
    bool padStartPressed() override;
    bool padBackPressed() override;

private:
    std::array<bool, static_cast<std::size_t>(Key::Count)> down_{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> latched_{};
    uint32_t buttonsDown_ = 0;
    uint32_t buttonsLatched_ = 0;
    bool startLatched_ = false;
    bool backLatched_ = false;
    bool backDown_ = false;
    uint32_t axisX_ = 32767;
    uint32_t axisY_ = 32767;
    bool attached_ = false;
};

// The installed platform's input (platform.h).
bool keyPressed(Key key);
// True when any key of the action counts as pressed. The keys are asked in
// order and the asking stops at the first pressed one, so the latches of the
// others stay for later readers.
bool actionPressed(Action action);
// The joystick as the game sees it: with the installed platform's stick
// threshold, each axis reads as pushed all the way or centred.
bool readJoystick(JoystickState& state);
bool padStartPressed();
bool padBackPressed();
// The installed platform's bindings (the original ones without a platform).
KeyBindings boundKeys();

// An axis (0..65535) read with a stick threshold in percent: 0 or 65535 once
// it is that far from the centre, else the centre. Threshold 0 leaves it as
// it is, for the near-full rule of the classic joystick.
uint32_t thresholdedAxis(uint32_t axis, int thresholdPercent);
