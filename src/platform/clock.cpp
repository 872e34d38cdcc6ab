/*
 * Gives the time in milliseconds since now() was first called, on a clock that never steps back.
 */
#include "platform/clock.h"

#include <chrono>

namespace {
std::chrono::steady_clock::time_point startTime() {
    static const auto start = std::chrono::steady_clock::now();
    return start;
}
}  // namespace

uint32_t SystemClock::now() {
    const auto elapsed = std::chrono::steady_clock::now() - startTime();
    // Wraps to 0 after 2^32 ms, about 49.7 days.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}
