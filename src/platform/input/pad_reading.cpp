/*
 * Converts SDL pad values to the 0..65535 axes and the button indexes that LatchedInput stores. It
 * keeps no state; controller axes snap to low, centre or high, while plain joystick axes keep
 * their full range.
 */
#include "platform/input/pad_reading.h"

#include <SDL.h>

#include <algorithm>

namespace {
constexpr uint32_t kLow = 0;
constexpr uint32_t kCentre = 32767;
constexpr uint32_t kHigh = 65535;

uint32_t thresholdAxis(int16_t value, int threshold, bool low, bool high) {
    // The low direction is tested first, so it wins when both d-pad directions are held.
    if (low || value <= -threshold) return kLow;
    if (high || value >= threshold) return kHigh;
    return kCentre;
}

uint32_t rawAxis(int16_t value, bool low, bool high) {
    if (low) return kLow;
    if (high) return kHigh;
    // Shifts the signed range: -32768 becomes 0, 0 becomes 32768 and 32767 becomes 65535.
    return static_cast<uint32_t>(value + 32768);
}
}  // namespace

void controllerAxes(const ControllerReading& pad, int thresholdPercent, uint32_t& x, uint32_t& y) {
    // At least one step off centre, so a resting stick never counts.
    const int threshold = std::max(1, std::clamp(thresholdPercent, 0, 100) * 32767 / 100);
    // At 50 percent the threshold is 16383, so a stick at 16383 reads 65535 and one at 16382 reads
    // the centre.
    x = thresholdAxis(pad.stickX, threshold, pad.dpadLeft, pad.dpadRight);
    y = thresholdAxis(pad.stickY, threshold, pad.dpadUp, pad.dpadDown);
}

void joystickAxes(const JoystickReading& stick, uint32_t& x, uint32_t& y) {
    x = rawAxis(stick.axis0, stick.hatLeft, stick.hatRight);
    y = rawAxis(stick.axis1, stick.hatUp, stick.hatDown);
}

int controllerButtonIndex(int sdlButton) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A: return 0;
        case SDL_CONTROLLER_BUTTON_B: return 1;
        case SDL_CONTROLLER_BUTTON_X: return 2;
        case SDL_CONTROLLER_BUTTON_Y: return 3;
        case SDL_CONTROLLER_BUTTON_START: return kStartButton;
        case SDL_CONTROLLER_BUTTON_BACK: return kBackButton;
        default: return -1;
    }
}

int joystickButtonIndex(int button, int pauseButton) {
    constexpr int kClassicButtons = 4;
    if (pauseButton > 0) {
        // A set pause button wins over its classic index: with pauseButton 3, button 2 becomes
        // kStartButton, while button 5 gives -1.
        if (button == pauseButton - 1) return kStartButton;
    } else if (button >= kClassicButtons) {
        return kStartButton;
    }
    return button >= 0 && button < kClassicButtons ? button : -1;
}
