// The pacer's clock on the desktop systems; a page has its own (frame_pacer_system_web.cpp).
#include "platform/system/frame_pacer.h"
#include "platform/system/system_time.h"

FramePacer::Clock FramePacer::systemClock() { return {monotonicNanoseconds, sleepUntilMonotonic}; }
