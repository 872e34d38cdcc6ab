/*
 * Routes the free functions through one pointer to the installed platform, or to fallbacks while
 * it is null. Each PlatformScope saves the former pointer and restores it, so nested scopes must
 * end in the reverse order of their making.
 */
#include "platform/platform.h"

namespace {
Platform* installed = nullptr;

// What the free functions fall back on while no platform is installed.
SystemClock realClock;
// Has a state of its own: seeding it leaves the sequence of a platform installed later untouched.
RandomGenerator defaultRandom;
TraceSink noTrace;

RandomGenerator& generator() { return installed ? installed->random : defaultRandom; }
}  // namespace

PlatformScope::PlatformScope(Platform& platform) : previous_(installed) { installed = &platform; }
PlatformScope::~PlatformScope() { installed = previous_; }

bool keyPressed(Key key) { return installed && installed->input.keyPressed(key); }
bool readJoystick(JoystickState& state) {
    if (!installed || !installed->input.joystick(state)) return false;
    // Only the axes are adjusted; the rest of the state stays as the input filled it.
    state.x = thresholdedAxis(state.x, installed->stickThreshold);
    state.y = thresholdedAxis(state.y, installed->stickThreshold);
    return true;
}
bool padStartPressed() { return installed && installed->input.padStartPressed(); }
bool padBackPressed() { return installed && installed->input.padBackPressed(); }

KeyBindings boundKeys() { return installed ? installed->keys : KeyBindings{}; }

bool actionPressed(Action action) {
    if (!installed) return false;
    for (Key key : installed->keys[action]) {
        if (installed->input.keyPressed(key)) return true;
    }
    return false;
}

uint32_t tickCount() { return installed ? installed->clock.now() : realClock.now(); }
void blockFor(uint32_t ms) { installed ? installed->clock.block(ms) : realClock.block(ms); }

void seedRandom(uint32_t seed) { generator().seed(seed); }
uint32_t randomState() { return generator().state(); }
int nextRandom() { return generator().next(); }
// Scales the draw rather than taking a remainder: for n = 10, a draw of 16384 gives 5 and 32767
// gives 9. With draws up to 32767, n up to 65536 keeps the product within an int.
int Random(int n) { return n * nextRandom() / 32768; }

TraceSink& traceSink() { return installed ? installed->trace : noTrace; }
