#include <emscripten.h>

#include "platform/system/clock.h"

namespace {
const double startMs = emscripten_get_now();
}

uint32_t SystemClock::now() { return static_cast<uint32_t>(emscripten_get_now() - startMs); }

// The page's script must not hold the browser while it waits: the wait is
// its turn given back, and the program goes on when the timer fires.
void SystemClock::block(uint32_t ms) { emscripten_sleep(ms); }
