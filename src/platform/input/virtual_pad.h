#pragma once
#include <cstdint>
#include <string>

class SdlGamepad;

// SDL's pad part on its own, without a window, for tests and trials.
class PadSubsystem {
public:
    PadSubsystem();
    ~PadSubsystem();
    PadSubsystem(const PadSubsystem&) = delete;
    PadSubsystem& operator=(const PadSubsystem&) = delete;
    // False, with SDL's reason, when it cannot start.
    bool started(std::string& why) const;
    // Hands every pending event to the pad, then lets it read its axes.
    void pump(SdlGamepad& pad);

private:
    bool ok_ = false;
};

// A pad that exists only inside this process (SDL's virtual joystick): a
// plain joystick with 2 axes, 8 buttons and a hat, or a game controller with
// SDL's own mapping (stick on axes 0 and 1, A B X Y on buttons 0 to 3, Back
// on 4, Start on 6). Unplugged when deleted.
class VirtualPad {
public:
    enum class Kind { PlainJoystick, GameController };
    explicit VirtualPad(Kind kind);
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool plugged() const { return joystick_ != nullptr; }
    void setAxis(int axis, int16_t value);
    void setButton(int button, bool down);
    // The pad's GUID as a mapping file writes it (no name checksum).
    std::string mappingGuid() const;

private:
    int index_ = -1;
    struct _SDL_Joystick* joystick_ = nullptr;
};
