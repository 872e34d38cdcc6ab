#pragma once
#include <cstdint>
#include <functional>

// Holds the game to 60 frames a second by sleeping to each frame's deadline
// on the monotonic clock, without spinning. Deadlines lie on a fixed grid
// (start + n / 60 s), so frames do not drift. A frame that comes in more than
// a whole frame late starts a new grid instead of running a burst of frames
// to catch up.
class FramePacer {
public:
    static constexpr int kFramesPerSecond = 60;
    static constexpr int64_t kSecond = 1'000'000'000;  // the clock's unit, nanoseconds

    struct Clock {
        std::function<int64_t()> now;
        std::function<void(int64_t)> sleepUntil;  // returns at the deadline or after it
        // Where the program must hand control back regularly (a browser's
        // page), called on a frame that needs no sleep; may be empty.
        std::function<void()> giveTurn;
    };
    // The system's monotonic clock and an absolute-time sleep on it; one
    // file per platform.
    static Clock systemClock();

    explicit FramePacer(Clock clock = systemClock());

    // Returns at the next frame's deadline.
    void wait();
    // A new grid from now, for when frames run again after a pause.
    void restart();

private:
    int64_t deadline(int64_t frame) const { return start_ + frame * kSecond / kFramesPerSecond; }

    Clock clock_;
    int64_t start_ = 0;
    int64_t frame_ = 0;
};
