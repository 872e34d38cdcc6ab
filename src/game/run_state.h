#pragma once
#include <memory>

#include "game/game.h"
#include "game/startup.h"
#include "media/music.h"
#include "platform/surface.h"
#include "scenes/catalogue.h"

// What one run of the game keeps between its start-up, its callbacks and its
// main loop. Inside src/game only.
struct RunState {
    std::unique_ptr<Game> game;
    Catalogue prototypes;  // outlives the Game: its scenes hold copies of them
    Playlist playlist;
    bool active = false;
    bool started = false;
    bool musicPlaying = false;
    bool flipPending = false;

    PlayerSettings defaultPlayer;
    PlayerSettings* player = &defaultPlayer;
    bool paused = false;
    bool restorePending = false;  // focus came back during the standstill
    bool quitRequested = false;   // Escape or close during the standstill
    bool pauseKeyHeld = false;    // a held pause key pauses once, not on every pass
    Surface frozenPicture;        // the back buffer under the "PAUSED" sign
};

extern RunState run;

// Volumes, mute and whether the sound waits: from the settings, the pause
// and the focus.
void applySound();
