#pragma once
#include <SDL.h>

// Whether the event says the window's pixels are gone or moved (uncovered,
// shown, restored, resized): the next picture must cover all of it, borders too.
inline bool asksForRepaint(const SDL_Event& e, SDL_Window* window) {
    if (e.type != SDL_WINDOWEVENT || e.window.windowID != SDL_GetWindowID(window)) return false;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: return true;
        default: return false;
    }
}
