/*
 * Counts milliseconds on a steady clock, which changes to the system time do not move.
 */
#include "platform/system/clock.h"

#include <chrono>
#include <thread>

namespace {
std::chrono::steady_clock::time_point startTime() {
    static const auto start = std::chrono::steady_clock::now();
    return start;
}
}  // namespace

uint32_t SystemClock::now() {
    const auto elapsed = std::chrono::steady_clock::now() - startTime();
    // The 32-bit count wraps to 0 after about 49.7 days.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void SystemClock::block(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
