/*
 * Turns press and release events into state the game can query at its own pace, and holds the
 * default key bindings. For each key and button the setters keep whether it is down now and a
 * latch set by the press. keyPressed() and joystick() join the two and clear the latch, so a tap
 * that begins and ends between two queries is still seen once. snapshot() and restore() copy this
 * state out and back for replays.
 */
#include "platform/input/input.h"

#include <algorithm>

std::array<KeyList, kActionCount> KeyBindings::defaultKeys() {
    std::array<KeyList, kActionCount> keys;
    const auto set = [&keys](Action a, KeyList list) { keys[static_cast<std::size_t>(a)] = std::move(list); };
    set(Action::Up, {Key::Up});
    set(Action::Down, {Key::Down});
    set(Action::Left, {Key::Left});
    set(Action::Right, {Key::Right});
    set(Action::FireBackward, {Key::Z});
    set(Action::FireForward, {Key::X});
    set(Action::Start, {Key::Z, Key::X, Key::Space, Key::Return, Key::Shift});
    set(Action::Pause, {Key::P, Key::Pause});
    return keys;
}

void LatchedInput::setKey(Key key, bool down) {
    const auto i = static_cast<std::size_t>(key);
    // Only the change from up to down latches, so repeated down events for a held key add no new
    // press.
    if (down && !down_[i]) latched_[i] = true;
    down_[i] = down;
}

void LatchedInput::setButton(int index, bool down) {
    // Back returns before the bit code, so it gets no bit in the buttons that joystick() reports
    // and a snapshot holds.
    if (index == kBackButton) {
        if (down && !backDown_) backLatched_ = true;
        backDown_ = down;
        return;
    }
    const uint32_t bit = 1u << index;
    if (down && !(buttonsDown_ & bit)) {
        buttonsLatched_ |= bit;
        if (index == kStartButton) startLatched_ = true;
    }
    buttonsDown_ = down ? (buttonsDown_ | bit) : (buttonsDown_ & ~bit);
}

void LatchedInput::setAxes(uint32_t x, uint32_t y) {
    axisX_ = x;
    axisY_ = y;
}

void LatchedInput::setJoystickAttached(bool attached) {
    attached_ = attached;
    if (!attached) {
        buttonsDown_ = buttonsLatched_ = 0;
        startLatched_ = backLatched_ = backDown_ = false;
        axisX_ = axisY_ = 32767;
    }
}

// The latches stay, so a press made just before is still reported once.
void LatchedInput::releaseAll() {
    down_.fill(false);
    buttonsDown_ = 0;
    backDown_ = false;
}

// The Start and Back latches are left out, and restore() leaves them as they are.
InputSnapshot LatchedInput::snapshot() const {
    InputSnapshot s{{}, {}, buttonsDown_, buttonsLatched_, axisX_, axisY_, attached_};
    for (std::size_t i = 0; i < down_.size(); ++i) {
        s.down[i] = down_[i];
        s.latched[i] = latched_[i];
    }
    return s;
}

void LatchedInput::restore(const InputSnapshot& state) {
    for (std::size_t i = 0; i < down_.size(); ++i) {
        down_[i] = state.down[i];
        latched_[i] = state.latched[i];
    }
    buttonsDown_ = state.buttonsDown;
    buttonsLatched_ = state.buttonsLatched;
    axisX_ = state.axisX;
    axisY_ = state.axisY;
    attached_ = state.attached;
}

bool LatchedInput::keyPressed(Key key) {
    const auto i = static_cast<std::size_t>(key);
    const bool pressed = down_[i] || latched_[i];
    latched_[i] = false;
    return pressed;
}

bool LatchedInput::joystick(JoystickState& state) {
    if (!attached_) return false;
    state.x = axisX_;
    state.y = axisY_;
    state.buttons = buttonsDown_ | buttonsLatched_;
    buttonsLatched_ = 0;
    return true;
}

bool LatchedInput::padStartPressed() {
    // Only the press counts: holding Start gives true once.
    const bool pressed = startLatched_;
    startLatched_ = false;
    return pressed;
}

bool LatchedInput::padBackPressed() {
    const bool pressed = backLatched_;
    backLatched_ = false;
    return pressed;
}

uint32_t thresholdedAxis(uint32_t axis, int thresholdPercent) {
    if (thresholdPercent <= 0) return axis;
    constexpr int kCentre = 32768;
    // At least one step off centre, so a resting stick never counts.
    const int threshold = std::max(1, std::min(thresholdPercent, 100) * 32767 / 100);
    // At 50 percent the threshold is 16383: axis 16385 has offset -16383 and gives 0, 16386 gives
    // 32767, and 49151 gives 65535.
    const int offset = static_cast<int>(axis) - kCentre;
    if (offset <= -threshold) return 0;
    if (offset >= threshold) return 65535;
    return 32767;
}
