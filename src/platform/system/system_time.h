#pragma once
#include <cstdint>

// The system's clocks and waits, for the frame pacer and the frame report.
// One implementation per platform (system_time_posix.cpp, _windows.cpp).

// A clock that never jumps, in nanoseconds from some fixed moment.
int64_t monotonicNanoseconds();
// Wall-clock time, in nanoseconds since 1970.
int64_t unixTimeNanoseconds();
// Returns at the monotonic time `at` (nanoseconds) or just after it: a real
// wait, not a spin and not early.
void sleepUntilMonotonic(int64_t at);
// Seconds since this process was started; -1 when the system does not say.
double secondsSinceProcessStart();
// Has handler called when someone outside asks the running game for its frame
// count (SIGUSR1); where there is no such signal, nothing.
void onFrameCountRequest(void (*handler)(int));
