/*
 * Checks that the free functions for time, keys, joystick, tracing and random numbers act on the
 * platform that the innermost live PlatformScope installed. Each TestPlatform bundles its own
 * input, clock, trace and other pieces, so a result shows which bundle answered. Scopes nest: when
 * a block ends, the platform installed before it answers again, and after the outermost block
 * there is none.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/offline_audio.h"
#include "platform/platform.h"

namespace {

struct CountingTrace : TraceSink {
    void sound(int slot) override { slots.push_back(slot); }
    std::vector<int> slots;
};

// A platform of off-screen pieces, each told apart by its own state.
struct TestPlatform {
    explicit TestPlatform(uint32_t time) { clock.set(time); }
    OffscreenVideo video;
    LatchedInput input;
    SimulatedClock clock;
    OfflineAudio audio;
    CountingTrace trace;
    // Stays the last member: members are built in declaration order, and the platform is handed
    // the five above.
    Platform platform{video, input, clock, audio, trace};
};

TEST(PlatformScope, FreeFunctionsReachTheInstalledPlatformAndThenTheOneBefore) {
    TestPlatform outer(100);
    TestPlatform inner(5000);
    outer.input.setKey(Key::Z, true);
    inner.input.setKey(Key::X, true);
    {
        PlatformScope outerScope(outer.platform);
        {
            PlatformScope innerScope(inner.platform);
            EXPECT_EQ(tickCount(), 5000u);
            // Simulated time moves by just the amount asked, 5000 + 40 = 5040, while the outer
            // clock must still read 100.
            blockFor(40);
            EXPECT_EQ(inner.clock.now(), 5040u);
            EXPECT_TRUE(keyPressed(Key::X));
            EXPECT_FALSE(keyPressed(Key::Z));
            traceSink().sound(3);
        }
        EXPECT_EQ(tickCount(), 100u);
        EXPECT_TRUE(keyPressed(Key::Z));
        EXPECT_FALSE(keyPressed(Key::X));
        traceSink().sound(6);
    }
    EXPECT_EQ(outer.clock.now(), 100u);
    EXPECT_EQ(inner.trace.slots, std::vector<int>{3});
    EXPECT_EQ(outer.trace.slots, std::vector<int>{6});
    // Without a platform there are no keys and nothing is traced.
    EXPECT_FALSE(keyPressed(Key::Z));
    JoystickState joy;
    outer.input.setJoystickAttached(true);
    EXPECT_FALSE(readJoystick(joy));
    traceSink().sound(1);
    EXPECT_EQ(outer.trace.slots, std::vector<int>{6});
}

TEST(PlatformScope, EachPlatformDrawsFromItsOwnGenerator) {
    TestPlatform a(0), b(0);
    a.platform.random.seed(42);
    b.platform.random.seed(42);
    std::vector<int> fromA, fromB;
    {
        PlatformScope scope(a.platform);
        for (int i = 0; i < 5; ++i) fromA.push_back(nextRandom());
    }
    {
        PlatformScope scope(b.platform);
        seedRandom(42);  // the installed generator, the same state as before
        for (int i = 0; i < 5; ++i) fromB.push_back(nextRandom());
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA[0], fromA[1]);
    // Both generators have given five numbers since seed 42, so the sixth must match too, here
    // drawn directly with no scope installed.
    EXPECT_EQ(a.platform.random.next(), b.platform.random.next());
}

}  // namespace
