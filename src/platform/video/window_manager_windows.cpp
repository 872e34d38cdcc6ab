#include "platform/video/window_manager.h"

// Windows always looks after its windows: full screen and moves are carried out.
bool windowManagerRuns(SDL_Window*) { return true; }

bool handFullscreenToPage(bool) { return false; }
int pageFullscreen() { return -1; }
