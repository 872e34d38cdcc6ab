/*
 * Shows an error text in an SDL box without a parent window.
 */
#include "platform/message_box.h"

#include <SDL.h>

void showMessageBox(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "", text.c_str(), nullptr);
}
