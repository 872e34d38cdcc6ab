#include <gtest/gtest.h>

#include <vector>

#include "platform/system/frame_pacer.h"

namespace {

constexpr int64_t kMs = 1'000'000;

// A clock that moves only when the pacer sleeps or the "frame" does work.
struct FakeClock {
    int64_t time = 5 * FramePacer::kSecond;
    std::vector<int64_t> sleeps;  // the deadlines slept to

    FramePacer::Clock clock() {
        return {[this] { return time; },
                [this](int64_t at) {
                    sleeps.push_back(at);
                    if (at > time) time = at;
                }};
    }
};

TEST(FramePacer, SixHundredFramesTakeTenSecondsWithoutDrift) {
    for (int64_t workMs : {0, 3, 16}) {
        SCOPED_TRACE("work " + std::to_string(workMs) + " ms");
        FakeClock c;
        const int64_t start = c.time;
        FramePacer pacer(c.clock());
        for (int i = 0; i < 600; ++i) {
            c.time += workMs * kMs;
            pacer.wait();
        }
        EXPECT_EQ(c.time, start + 10 * FramePacer::kSecond);
        ASSERT_EQ(c.sleeps.size(), 600u);
        for (int i = 0; i < 600; ++i) {
            ASSERT_EQ(c.sleeps[i], start + (i + 1) * FramePacer::kSecond / 60) << "frame " << i + 1;
        }
    }
}

TEST(FramePacer, AStallStartsAfreshInsteadOfABurst) {
    FakeClock c;
    FramePacer pacer(c.clock());
    for (int i = 0; i < 10; ++i) pacer.wait();
    c.time += 4000 * kMs;  // the death pause
    const size_t before = c.sleeps.size();
    pacer.wait();
    EXPECT_EQ(c.sleeps.size(), before);  // late: shown at once
    const int64_t resumed = c.time;
    for (int i = 1; i <= 5; ++i) {
        pacer.wait();
        EXPECT_EQ(c.sleeps.back(), resumed + i * FramePacer::kSecond / 60);
    }
}

TEST(FramePacer, AFrameLessThanAFrameLateKeepsTheGrid) {
    FakeClock c;
    const int64_t start = c.time;
    FramePacer pacer(c.clock());
    pacer.wait();
    c.time += 25 * kMs;  // frame 2 due at 33.3 ms: 8 ms late, within a frame
    pacer.wait();
    EXPECT_EQ(c.sleeps.size(), 1u);
    pacer.wait();
    EXPECT_EQ(c.sleeps.back(), start + 3 * FramePacer::kSecond / 60);
}

TEST(FramePacer, RestartBeginsTheGridAtNow) {
    FakeClock c;
    FramePacer pacer(c.clock());
    pacer.wait();
    c.time += 333 * kMs;  // frames stopped while the window was away
    const int64_t resumed = c.time;
    pacer.restart();
    pacer.wait();
    EXPECT_EQ(c.sleeps.back(), resumed + FramePacer::kSecond / 60);
}

// A page gets control back on every frame: by the sleep when the frame is
// early, by the turn alone when it is late or after a stall.
TEST(FramePacer, EveryFrameEitherSleepsOrGivesATurn) {
    FakeClock c;
    int turns = 0;
    FramePacer::Clock clock = c.clock();
    clock.giveTurn = [&] { ++turns; };
    FramePacer pacer(clock);
    pacer.wait();
    EXPECT_EQ(c.sleeps.size(), 1u);
    EXPECT_EQ(turns, 0);
    c.time += 25 * kMs;  // late, within a frame
    pacer.wait();
    c.time += 4000 * kMs;  // a stall
    pacer.wait();
    EXPECT_EQ(c.sleeps.size(), 1u);
    EXPECT_EQ(turns, 2);
    pacer.wait();
    EXPECT_EQ(c.sleeps.size(), 2u);
    EXPECT_EQ(turns, 2);
}

}  // namespace
