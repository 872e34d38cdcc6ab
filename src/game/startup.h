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
