/*
 * Reads the time and sleeps on CLOCK_MONOTONIC, in nanoseconds.
 */
#include "platform/frame_pacer.h"

#include <cerrno>
#include <ctime>

FramePacer::Clock FramePacer::systemClock() {
    return {
        [] {
            timespec t{};
            clock_gettime(CLOCK_MONOTONIC, &t);
            return static_cast<int64_t>(t.tv_sec) * kSecond + t.tv_nsec;
        },
        [](int64_t at) {
            const timespec t{static_cast<time_t>(at / kSecond), static_cast<long>(at % kSecond)};
            // The deadline is absolute, so a sleep cut short by a signal is retried without adding
            // time.
            while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
            }
        },
    };
}
