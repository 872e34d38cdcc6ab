#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/video/window_manager.h"

bool windowManagerRuns(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    // A window manager is the one client that redirects what happens to the
    // root window's children, whether or not it says its name.
    XWindowAttributes root{};
    if (!XGetWindowAttributes(info.info.x11.display, DefaultRootWindow(info.info.x11.display), &root)) return true;
    return (root.all_event_masks & SubstructureRedirectMask) != 0;
}

bool handFullscreenToPage(bool) { return false; }
int pageFullscreen() { return -1; }
