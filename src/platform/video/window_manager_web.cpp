#include <emscripten.h>

#include "platform/video/window_manager.h"

// The page's canvas is placed and sized by the page, never by a window manager.
bool windowManagerRuns(SDL_Window*) { return false; }

// page.js does the asking: within a few seconds of a key press the browser
// still counts it as the player's.
EM_JS(int, orqSetPageFullscreen, (int on), { return Module.setPageFullscreen ? Module.setPageFullscreen(!!on) : 0; });
EM_JS(int, orqPageFullscreen, (), { return Module.pageFullscreen ? (Module.pageFullscreen() ? 1 : 0) : -1; });

bool handFullscreenToPage(bool on) { return orqSetPageFullscreen(on ? 1 : 0) != 0; }
int pageFullscreen() { return orqPageFullscreen(); }
