/*
 * Counts presented frames and reports them on stderr, when the environment asks for it. The first
 * frame fixes the start times, a SIGUSR1 asks for the count so far, and the destructor prints the
 * summary.
 */
#include "platform/frame_report.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

namespace {

int64_t nanoseconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Seconds since the process was started, from the kernel's record of its
// start (in clock ticks since boot); -1 if it cannot be read.
double secondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The program name stands in parentheses and may itself hold spaces or a ")", so fields are
    // counted from the last one.
    const auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // Two characters past the ")" field 3 begins; field 22 is the start time. At 100 ticks a
    // second, 5000 ticks are 50 s, so 52.5 s after boot gives 2.5.
    for (int i = 3; i <= 22 && fields >> field; ++i) {
        if (i == 22) return nanoseconds(CLOCK_BOOTTIME) / 1e9 - std::stod(field) / sysconf(_SC_CLK_TCK);
    }
    return -1;
}

// A signal handler may do very little, so it only sets this flag and the next frame prints.
// Several signals before that frame give one line.
volatile std::sig_atomic_t countAsked = 0;
void askForCount(int) { countAsked = 1; }

}  // namespace

FrameReport::FrameReport() {
    const char* on = std::getenv("ORQ_REPORT_FRAMES");
    // Unset, empty and "0" all leave the report off.
    enabled_ = on && *on && std::string(on) != "0";
    if (enabled_) std::signal(SIGUSR1, askForCount);
}

void FrameReport::framePresented() {
    if (!enabled_) return;
    if (frames_++ == 0) {
        firstMonotonic_ = nanoseconds(CLOCK_MONOTONIC);
        firstRealtime_ = nanoseconds(CLOCK_REALTIME);
        firstAfterStart_ = secondsSinceProcessStart();
    }
    if (countAsked) {
        countAsked = 0;
        std::fprintf(stderr, "orq: frames presented %lld at %.6f s\n", static_cast<long long>(frames_),
                     nanoseconds(CLOCK_MONOTONIC) / 1e9);
    }
}

FrameReport::~FrameReport() {
    if (!enabled_) return;
    const double seconds = frames_ ? (nanoseconds(CLOCK_MONOTONIC) - firstMonotonic_) / 1e9 : 0;
    std::fprintf(stderr,
                 "orq: frames presented %lld in %.3f s (%.2f a second); first frame at unix time %.6f, %.2f s after "
                 "the process started; present path %s\n",
                 static_cast<long long>(frames_), seconds, seconds > 0 ? (frames_ - 1) / seconds : 0.0,
                 firstRealtime_ / 1e9, firstAfterStart_, path_.empty() ? "none" : path_.c_str());
}
