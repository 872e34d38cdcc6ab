#pragma once
#include <cstdint>

#include "game/startup.h"
#include "menu/overlay.h"
#include "menu/pause_menu.h"
#include "platform/system/clock.h"
#include "platform/platform.h"

// The main loop until the window goes away; returns the exit code.
int runMainLoop();
// Start-up, main loop and shutdown in one.
int runGame(Platform& platform, uint32_t seed, PlayerSettings* player = nullptr);

// Whether the game is paused: the menu (P, Pause or the pad's Start in a
// stage, Tab or the pad's Select/Back on the title) is over the frozen
// picture, no frames run, music and effects wait.
bool gamePaused();
const PauseMenu& pauseMenu();

// What the window shows over the game's picture (a replay's mark, notes).
Overlay& screenOverlay();

// The real game's clock. Its blocking wait (the standstill after the ship is
// destroyed) lasts exactly as long as on the clock it wraps, and keeps the
// window answering all the while: Escape and closing end the game at once,
// focus changes and the sound keys are taken.
class AnsweringClock : public ClockSource {
public:
    explicit AnsweringClock(ClockSource& inner) : inner_(inner) {}
    uint32_t now() override { return inner_.now(); }
    void block(uint32_t ms) override;

private:
    ClockSource& inner_;
};
