// The page is its own display: nothing to watch.
#include "platform/video/display_lost.h"

void setDisplayLostHandler(std::function<void()>) {}

void watchDisplayConnection() {}
