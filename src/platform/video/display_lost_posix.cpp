#include <unistd.h>

#include <X11/Xlib.h>
#include <cstdio>

#include "platform/video/display_lost.h"

namespace {

std::function<void()>& lostHandler() {
    static std::function<void()> handler;
    return handler;
}

// Xlib ends the process once this returns: it never does.
int displayLost(Display*) {
    static bool lost = false;
    if (!lost) {
        lost = true;  // what the handler does must not meet the display again
        std::fprintf(stderr, "orq: the connection to the X display is lost (did the X server end?); the game ends\n");
        if (lostHandler()) lostHandler()();
    }
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(1);
}

}  // namespace

void setDisplayLostHandler(std::function<void()> handler) { lostHandler() = std::move(handler); }

void watchDisplayConnection() { XSetIOErrorHandler(displayLost); }
