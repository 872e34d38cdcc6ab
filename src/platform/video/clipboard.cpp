/*
 * Reaches the clipboard through SDL once its video part is running; text fetched is copied before
 * SDL's buffer is freed.
 */
#include "platform/video/clipboard.h"

#include <SDL.h>

bool copyToClipboard(const std::string& text) {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(text.c_str()) == 0;
}

std::string clipboardText() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return "";
    char* text = SDL_GetClipboardText();
    std::string copied = text ? text : "";
    SDL_free(text);
    return copied;
}
