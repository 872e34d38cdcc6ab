/*
 * Holds frames to a schedule: each wait moves on by one frame and sleeps until that frame's
 * deadline, if it is still ahead.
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
            // The time is absolute, so sleeping again after a signal does not lengthen the wait.
            while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
            }
        },
    };
}

FramePacer::FramePacer(Clock clock) : clock_(std::move(clock)) { restart(); }

void FramePacer::restart() {
    start_ = clock_.now();
    frame_ = 0;
}

void FramePacer::wait() {
    const int64_t now = clock_.now();
    ++frame_;
    // Less than a frame late, the schedule stands and later frames catch up.
    if (now > deadline(frame_ + 1)) {
        // A stall (the death pause, a slow load): go on from here.
        start_ = now;
        frame_ = 0;
        return;
    }
    if (now < deadline(frame_)) clock_.sleepUntil(deadline(frame_));
}
