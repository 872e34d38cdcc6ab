#pragma once
#include <filesystem>
#include <string>

// The game's folders in the player's home. On POSIX systems after the XDG
// base directory rule: settings in $XDG_CONFIG_HOME/orq (by default
// ~/.config/orq), what the game keeps (replays) in $XDG_DATA_HOME/orq (by
// default ~/.local/share/orq); variables that are empty or hold a relative
// path are ignored. On Windows both are %APPDATA%\ORQ. Empty when the system
// gives no absolute folder.
enum class UserFolder { Config, Data };

std::filesystem::path userFolder(UserFolder which);

// Makes folder and every missing folder above it, each readable by the
// player alone (0700), as XDG asks; folders already there are left as they
// are. False with a reason when it cannot.
bool makeUserFolder(const std::filesystem::path& folder, std::string& error);
