#include <windows.h>

#include "platform/system/system_time.h"
#include "platform/system/wine_windows.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace {

int64_t counterFrequency() {
    static const int64_t frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<int64_t>(f.QuadPart);
    }();
    return frequency;
}

// Windows counts file times in 100 ns steps from 1601.
constexpr int64_t kFileTimeTo1970 = 116444736000000000LL;

// Wine's native delay: a relative wait in 100 ns steps.
using DelayExecution = LONG(WINAPI*)(BOOLEAN alertable, LARGE_INTEGER* interval);

DelayExecution wineDelay() {
    if (!underWine()) return nullptr;
    // Through void (*)(), which the compiler lets stand for any function type.
    const auto any = reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtDelayExecution"));
    return reinterpret_cast<DelayExecution>(any);
}

// One timer for the thread that paces the frames: a high-resolution one
// where Windows has them (10, version 1803 on), else a plain one with the
// system's timer resolution raised to 1 ms while the game runs. Under Wine
// a timer is kept by Wine's server, which wakes its waiters in whole
// milliseconds, most often 0.9 ms late; a delay no one may cut short is the
// host's own sleep there, as a rule a few hundredths of a millisecond late.
class FrameTimer {
public:
    FrameTimer() {
        delay_ = wineDelay();
        if (delay_) return;
        timer_ = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
        if (!timer_) {
            timer_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
            raised_ = timeBeginPeriod(1) == TIMERR_NOERROR;
        }
    }
    ~FrameTimer() {
        if (timer_) CloseHandle(timer_);
        if (raised_) timeEndPeriod(1);
    }
    FrameTimer(const FrameTimer&) = delete;
    FrameTimer& operator=(const FrameTimer&) = delete;

    // Waits about `ns` nanoseconds; false if there is no timer.
    bool wait(int64_t ns) {
        LARGE_INTEGER due;
        due.QuadPart = -(ns / 100);  // negative: relative, in 100 ns steps
        if (due.QuadPart == 0) due.QuadPart = -1;
        if (delay_) return delay_(FALSE, &due) == 0;
        if (!timer_) return false;
        if (!SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE)) return false;
        return WaitForSingleObject(timer_, INFINITE) == WAIT_OBJECT_0;
    }

private:
    DelayExecution delay_ = nullptr;
    HANDLE timer_ = nullptr;
    bool raised_ = false;
};

// The last stretch before a deadline is too short for any timer to hit: it
// is waited out by giving the processor away in a loop.
constexpr int64_t kYieldBelow = 200'000;  // 0.2 ms

}  // namespace

int64_t monotonicNanoseconds() {
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    const int64_t f = counterFrequency();
    // Split so that the product cannot overflow in a long run.
    return c.QuadPart / f * 1'000'000'000 + c.QuadPart % f * 1'000'000'000 / f;
}

int64_t unixTimeNanoseconds() {
    FILETIME ft;
    GetSystemTimePreciseAsFileTime(&ft);
    const int64_t t = (static_cast<int64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    return (t - kFileTimeTo1970) * 100;
}

void sleepUntilMonotonic(int64_t at) {
    thread_local FrameTimer timer;
    for (;;) {
        const int64_t left = at - monotonicNanoseconds();
        if (left <= 0) return;
        if (left < kYieldBelow || !timer.wait(left - kYieldBelow / 2)) SwitchToThread();
    }
}

double secondsSinceProcessStart() {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return -1;
    const int64_t start = (static_cast<int64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
    return (unixTimeNanoseconds() - (start - kFileTimeTo1970) * 100) / 1e9;
}

void onFrameCountRequest(void (*)(int)) {}
