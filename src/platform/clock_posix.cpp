/*
 * Waits by putting the calling thread to sleep for ms milliseconds.
 */
#include <chrono>
#include <thread>

#include "platform/clock.h"

void SystemClock::block(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
