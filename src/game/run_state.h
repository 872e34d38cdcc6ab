#pragma once
#include <memory>

#include "game/game.h"
#include "game/startup.h"
#include "media/music.h"
#include "menu/menu_input.h"
#include "menu/overlay.h"
#include "menu/pause_menu.h"
#include "platform/video/surface.h"
#include "scenes/catalogue.h"

// What one run of the game keeps between its start-up, its callbacks and its
// main loop (MainLoop holds it).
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
    bool menuKeyHeld = false;     // the same for Tab on the title
    bool menuPending = false;
    bool menuEscape = false;  // Escape came while the menu is open: it is the menu's     // the focus went during a
                              // stage: the menu opens
    bool watching = false;    // a replay is played: no menu
    bool startHeldAfterMenu = false;  // the title waits for the keys that left the menu
    Surface frozenPicture;            // the back buffer under the menu
    PauseMenu menu;
    MenuReader menuReader;
    std::unique_ptr<HudText> menuText;  // made when the menu first opens
    Overlay overlay;
};
