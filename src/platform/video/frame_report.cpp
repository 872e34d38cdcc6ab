/*
 * Counts presented frames, keeps the clock readings of the first and latest, and prints the totals
 * on destruction. A count request only raises a flag, which the next framePresented answers, so no
 * printing happens inside a signal handler.
 */
#include "platform/video/frame_report.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/system/system_time.h"

namespace {

volatile std::sig_atomic_t countAsked = 0;
void askForCount(int) { countAsked = 1; }

}  // namespace

FrameReport::FrameReport() {
    const char* on = std::getenv("ORQ_REPORT_FRAMES");
    // Unset, empty and "0" leave reporting off; any other value turns it on.
    enabled_ = on && *on && std::string(on) != "0";
    if (enabled_) onFrameCountRequest(askForCount);
}

void FrameReport::framePresented() {
    if (!enabled_) return;
    lastMonotonic_ = monotonicNanoseconds();
    if (frames_++ == 0) {
        firstMonotonic_ = lastMonotonic_;
        firstRealtime_ = unixTimeNanoseconds();
        firstAfterStart_ = secondsSinceProcessStart();
    }
    if (countAsked) {
        // Cleared before printing, so a request arriving meanwhile is answered at the next frame.
        countAsked = 0;
        std::fprintf(stderr, "orq: frames presented %lld at %.6f s\n", static_cast<long long>(frames_),
                     monotonicNanoseconds() / 1e9);
    }
}

FrameReport::~FrameReport() {
    if (!enabled_) return;
    // From the first frame to the last: the time the window takes to close
    // after it is no frame time.
    const double seconds = (lastMonotonic_ - firstMonotonic_) / 1e9;
    // The rate counts the gaps between frames: 61 frames over one second are 60 a second. Fewer
    // than two frames give 0.
    std::fprintf(stderr,
                 "orq: frames presented %lld in %.3f s (%.2f a second); first frame at unix time %.6f, %.2f s after "
                 "the process started; present path %s\n",
                 static_cast<long long>(frames_), seconds, seconds > 0 ? (frames_ - 1) / seconds : 0.0,
                 firstRealtime_ / 1e9, firstAfterStart_, path_.empty() ? "none" : path_.c_str());
}
