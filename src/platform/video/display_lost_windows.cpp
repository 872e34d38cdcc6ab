// A window on Windows outlives its desktop session's end only as the process
// does: nothing to watch.
#include "platform/video/display_lost.h"

void setDisplayLostHandler(std::function<void()>) {}

void watchDisplayConnection() {}
