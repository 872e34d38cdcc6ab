#include "platform/window_manager.h"

// The page's canvas is placed and sized by the page, never by a window manager.
bool windowManagerRuns(SDL_Window*) { return false; }
