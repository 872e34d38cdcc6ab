#pragma once
#include <cstdint>
#include <functional>

#include "config/settings.h"
#include "platform/platform.h"
#include "replay/replay_file.h"
#include "replay/replay_recorder.h"

// The settings in force for a run, and the file that remembers what the
// player changes in play (none: nothing is remembered).
struct PlayerSettings {
    Settings current;
    SettingsFile* file = nullptr;
    // Told when the menu has changed the keys of an action.
    std::function<void(const KeyBindings&)> keysChanged;
};

// Start-up up to the main loop: the Game, its display and scenes, sound,
// prototypes and the first restart, all on the platform, which must outlive
// the game (until shutdownGame). Its random generator is seeded with seed.
// player, if given, must outlive the game too; without it the defaults hold.
void startGame(Platform& platform, uint32_t seed, PlayerSettings* player = nullptr);
// Start-up for a replay that begins at a restart: what that restart found
// (the generator, the scenes' pass counts, the music flag) is put back, the
// restart runs, and if it broke into a frame, the rest of that frame runs.
void startGameAt(Platform& platform, const ReplayStart& from, PlayerSettings* player = nullptr);
// Deletes the Game, then the prototypes.
void shutdownGame();

// What a recorder reads of the running game: what startGameAt puts back.
RecordedGame recordedGame();
