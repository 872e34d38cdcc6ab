#include <emscripten.h>

#include <cstdint>
#include <emscripten/html5.h>

#include "platform/system/system_time.h"

namespace {
constexpr double kNsPerMs = 1e6;
}

int64_t monotonicNanoseconds() { return static_cast<int64_t>(emscripten_get_now() * kNsPerMs); }
int64_t unixTimeNanoseconds() { return static_cast<int64_t>(emscripten_date_now() * kNsPerMs); }

// A page's wait hands the browser its turn until the time has come.
void sleepUntilMonotonic(int64_t at) {
    const double ms = at / kNsPerMs - emscripten_get_now();
    if (ms > 0) emscripten_sleep(static_cast<unsigned>(ms + 1));
}

// A page knows when it was opened, not when its program started.
double secondsSinceProcessStart() { return -1; }
// No one outside a page can send it a signal.
void onFrameCountRequest(void (*)(int)) {}
