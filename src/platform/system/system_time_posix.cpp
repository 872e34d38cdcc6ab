/*
 * Reads the kernel's clocks as single nanosecond counts, sleeps to a moment on the monotonic one
 * and works out the process's age.
 */
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/system/system_time.h"

namespace {

int64_t nanoseconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

}  // namespace

int64_t monotonicNanoseconds() { return nanoseconds(CLOCK_MONOTONIC); }
int64_t unixTimeNanoseconds() { return nanoseconds(CLOCK_REALTIME); }

void sleepUntilMonotonic(int64_t at) {
    // 2,500,000,000 becomes 2 s and 500,000,000 ns.
    const timespec t{static_cast<time_t>(at / 1'000'000'000), static_cast<long>(at % 1'000'000'000)};
    // The deadline is absolute, so a sleep cut short by a signal restarts with the same t and does
    // not lengthen.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {}
}

// From the kernel's record of the process's start (in clock ticks since boot).
double secondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The program's name stands in parentheses and may hold spaces or ')' itself, so fields are
    // counted from the last one.
    const auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
        if (i == 22) return nanoseconds(CLOCK_BOOTTIME) / 1e9 - std::stod(field) / sysconf(_SC_CLK_TCK);
    }
    return -1;
}

void onFrameCountRequest(void (*handler)(int)) { std::signal(SIGUSR1, handler); }
