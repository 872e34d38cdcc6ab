#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "config/settings.h"
#include "menu/pause_menu.h"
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
    // The menu's Replays page: the kept replays, newest first, and watching
    // one in the window, which returns false when the window was closed
    // meanwhile. Unset: the page lists none.
    std::function<std::vector<PauseMenu::ReplayItem>()> keptReplays;
    std::function<bool(const std::string& path)> watchReplay;
};
