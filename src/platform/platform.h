#pragma once
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/system/clock.h"
#include "platform/system/random.h"
#include "platform/system/trace.h"
#include "platform/video/video.h"

// Everything the game reaches outside itself. Whoever builds it owns the
// pieces and keeps them alive while the game runs: the game's main (the real
// window and sound card), the headless runner and the tests (off-screen video,
// a simulated clock, scripted input, offline audio). The game only borrows
// them. The random generator is the one piece held here; the game seeds it.
struct Platform {
    Video& video;
    InputSource& input;
    ClockSource& clock;
    AudioDevice& audio;
    TraceSink& trace;
    RandomGenerator random{};
    // The keys of the player's actions; the game's own (KeyBindings) unless
    // the settings say otherwise.
    KeyBindings keys{};
    // How far (percent) a stick must be pushed to count (readJoystick); 0
    // keeps the classic joystick's rule, almost all the way.
    int stickThreshold = 0;
};

// While it lives, the free functions the characters call (keyPressed,
// actionPressed, readJoystick, tickCount, blockFor, nextRandom, Random, traceSink) act on
// this platform; afterwards on whatever was installed before. Without any:
// no keys, no joystick, the real clock, a default generator, no trace.
class PlatformScope {
public:
    explicit PlatformScope(Platform& platform);
    ~PlatformScope();
    PlatformScope(const PlatformScope&) = delete;
    PlatformScope& operator=(const PlatformScope&) = delete;

private:
    Platform* previous_;
};
