#include "platform/system/frame_pacer.h"

FramePacer::FramePacer(Clock clock) : clock_(std::move(clock)) { restart(); }

void FramePacer::restart() {
    start_ = clock_.now();
    frame_ = 0;
}

void FramePacer::wait() {
    const int64_t now = clock_.now();
    ++frame_;
    if (now > deadline(frame_ + 1)) {
        // A stall (the death pause, a slow load): go on from here.
        start_ = now;
        frame_ = 0;
    } else if (now < deadline(frame_)) {
        clock_.sleepUntil(deadline(frame_));
        return;
    }
    if (clock_.giveTurn) clock_.giveTurn();
}
