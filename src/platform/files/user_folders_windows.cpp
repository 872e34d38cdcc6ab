#include <SDL.h>

#include "platform/files/path_text.h"
#include "platform/files/user_folders.h"

// Both in the player's roaming application data: %APPDATA%\ORQ, replays in
// a folder of their own there.
std::filesystem::path userFolder(UserFolder) {
    char* folder = SDL_GetPrefPath("", "ORQ");
    if (!folder) return {};
    std::filesystem::path path = pathFromText(folder);
    SDL_free(folder);
    // SDL ends it with a separator; the callers add their own names.
    return path.parent_path();
}

bool makeUserFolder(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!ec) return true;
    error = "cannot make " + pathText(folder) + ": " + ec.message();
    return false;
}
