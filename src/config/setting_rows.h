#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.h"

// What the rest of the game needs of each row of ORQ_SETTINGS: the pause
// menu's entries and their stepping, the command line's options and --help.

// How the menu changes a setting, from its type.
enum class SettingKind {
    Toggle,   // bool: Return or Left/Right switch it
    Step,     // Percent: Left/Right by a step of 10
    Choice,   // ScaleMode, WindowScale: Left/Right go round the choices
    KeyList,  // chosen, it waits for a key
    Other,    // the file only
};

struct SettingRow {
    std::string_view key;  // the name in the file
    SettingKind kind;
    SettingPage page;
    std::string_view label;   // in the menu
    std::string_view option;  // "--scale N", "--mute", "--fullscreen|--windowed"; "" for none
    std::string_view help;    // the option's --help line; "|" between a pair's two
};

// Every row, in file order.
const std::vector<SettingRow>& settingRows();
// The row of a key, or nullptr.
const SettingRow* settingRow(std::string_view key);

// Sets key from text as the file writes it; "" when done, else what is wrong
// (the setting is then unchanged).
std::string applySetting(Settings& settings, std::string_view key, std::string_view text);

// What the menu shows of a setting: "< 80 % >", "on", "< fit >", "Z, X".
std::string settingShown(const Settings& settings, std::string_view key);
// One step of a setting in the menu, direction +1 or -1; largestWindowScale
// bounds the window sizes offered. False when nothing changed (a volume at
// its end, a kind without steps).
bool stepSetting(Settings& settings, std::string_view key, int direction, int largestWindowScale = kMaxWindowScale);

// The keys of an action as the menu shows them: "Z, X, Space"; "none".
std::string keysText(const KeyList& keys);
