/*
 * Shows error boxes through SDL, either under a video system already running or under one started
 * just for the box.
 */
#include "platform/system/message_box.h"

#include <SDL.h>

namespace {
const char* const kTitle = "ORQ";
}

void showMessageBox(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kTitle, text.c_str(), nullptr);
}

void showStartupError(const std::string& text) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;  // no display: standard error has said it
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kTitle, text.c_str(), nullptr);
    // SDL counts subsystem starts, so this undoes only the one above.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
