#pragma once
#include <cstdint>

#include "platform/input/input.h"

// How a game pad's controls become the classic joystick the ship reads
// (axes 0..65535, the ship's thresholds near the ends).

// What counts on a game controller (a pad SDL has a mapping for).
struct ControllerReading {
    int16_t stickX = 0;  // left stick, -32768..32767, negative is left / up
    int16_t stickY = 0;
    bool dpadUp = false, dpadDown = false, dpadLeft = false, dpadRight = false;
};

// A game controller's stick counts as pushed all the way once it is pushed
// thresholdPercent of its travel on that axis (so a diagonal of a round gate,
// about 71 % on each axis, counts at 50 %); below that it is centred. The
// d-pad always counts as pushed all the way.
void controllerAxes(const ControllerReading& pad, int thresholdPercent, uint32_t& x, uint32_t& y);

// A plain joystick: axes 0 and 1 as they are, so only the ship's own
// near-full thresholds apply; its first hat counts as pushed all the way.
struct JoystickReading {
    int16_t axis0 = 0;
    int16_t axis1 = 0;
    bool hatUp = false, hatDown = false, hatLeft = false, hatRight = false;
};
void joystickAxes(const JoystickReading& stick, uint32_t& x, uint32_t& y);

// The game controller button that is the classic joystick's button index
// (0..3 for A, B, X, Y; kStartButton for Start; kBackButton for Back), or -1.
// Takes SDL's SDL_GameControllerButton numbering.
int controllerButtonIndex(int sdlButton);

// A plain joystick's button (0-based) as the game's button index: 0..3 are
// buttons 1 to 4; the pause button is kStartButton: pauseButton (1-based)
// when set, else any button above the fourth. -1 for the others.
int joystickButtonIndex(int button, int pauseButton);
