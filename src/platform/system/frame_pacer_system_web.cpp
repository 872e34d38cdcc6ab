#include <emscripten.h>

#include "platform/system/frame_pacer.h"

namespace {
// A page paints only between its script's turns, so every wait goes back to
// the browser: to its next animation frame, or, in a tab that is not painted
// (where those stop), to a timer. Waking within half a frame of the deadline
// keeps one game frame to each painted one on a 60 Hz display, whatever the
// phase between the two. While the page holds the frames (another tab has
// taken the game over) the game stands still here.
EM_ASYNC_JS(void, orqAwaitPaint, (double untilMs), {
    do {
        await new Promise(function(resolve) {
            var done = false;
            var wake = function() {
                if (!done) {
                    done = true;
                    resolve();
                }
            };
            requestAnimationFrame(wake);
            setTimeout(wake, 50);
        });
    } while (performance.now() < untilMs || Module.framesHeld);
});

constexpr double kNsPerMs = 1e6;
constexpr double kEarlyMs = 1000.0 / FramePacer::kFramesPerSecond / 2;
}  // namespace

FramePacer::Clock FramePacer::systemClock() {
    return {
        [] { return static_cast<int64_t>(emscripten_get_now() * kNsPerMs); },
        [](int64_t at) { orqAwaitPaint(at / kNsPerMs - kEarlyMs); },
        [] { orqAwaitPaint(0); },
    };
}
