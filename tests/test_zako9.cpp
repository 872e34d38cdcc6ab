/*
 * Checks a boss that flies in from the right and then drifts up and down, firing by its height.
 * Zako9Run steps it in a world, run.before keeps its position ahead of each step, and the recorder
 * tells in which frames a shot was made. Shots depend on the height before the step, while the
 * checkpoints read the height after it, so a shot at height h belongs to the frame after the one
 * that reached h.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "characters/zako9.h"
#include "support/boss_run.h"

namespace {

struct Zako9Run : BossRun<Zako9> {
    Zako9Run(double x = 660, double y = 100) : BossRun<Zako9>(Kind::Zako9, x, y) {}
};

// The frames in which y stood at `height` before the step.
std::vector<int> framesAtHeight(const Zako9Run& run, double height) {
    std::vector<int> out;
    for (size_t i = 0; i < run.before.size(); ++i) {
        if (run.before[i].y == height) out.push_back(static_cast<int>(i) + 1);
    }
    return out;
}

TEST(Zako9, CloneValues) {
    Zako9Run run;
    const Zako9& b = *run.boss;
    EXPECT_EQ(b.hp, 15);
    EXPECT_EQ(b.contactDamage, 1);
    EXPECT_EQ(b.explodes, 1);
    EXPECT_EQ(b.stepX, -2.0);
    EXPECT_EQ(b.stepY, 1.0);
    EXPECT_EQ(b.bulletPrototype, run.world.bullet.get());
    EXPECT_EQ(b.hitLeft, 0);
    EXPECT_EQ(b.hitTop, 0);
    EXPECT_EQ(b.hitWidth, 248);
    EXPECT_EQ(b.hitHeight, 192);
}

TEST(Zako9, FliesInThenDriftsBetween13And333) {
    struct Checkpoint {
        int frame;
        double x, y;
        bool entering;
    };
    // x must get below 400: frame 130 stops at 400 exactly, 131 reaches 398, and the drift starts
    // on 132. From there y is the frame less 31 until it turns at 333 on frame 364.
    const Checkpoint checkpoints[] = {
        {1, 658, 100, true},     {130, 400, 100, true},   {131, 398, 100, true}, {132, 398, 101, false},
        {364, 398, 333, false},  {365, 398, 332, false},  {684, 398, 13, false}, {685, 398, 14, false},
        {1004, 398, 333, false}, {1005, 398, 332, false},
    };
    Zako9Run run;
    for (const Checkpoint& c : checkpoints) {
        run.frames(c.frame - run.frame());
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(run.boss->x, c.x);
        EXPECT_EQ(run.boss->y, c.y);
        EXPECT_EQ(run.boss->entering, c.entering);
    }
}

TEST(Zako9, FirstFrameStopsTheDistanceAndChangesTheMusicOnce) {
    Zako9Run run;
    run.frames(1);
    const std::vector<std::string> firstFrame = {"stop_distance", "stop_music", "music int01.mid"};
    EXPECT_EQ(run.world.log, firstFrame);
    // 199 more frames must add nothing to the log.
    run.frames(199);
    EXPECT_EQ(run.world.log, firstFrame);
}

TEST(Zako9, SpreadDuringTheFlyInAtCounts5_10And20) {
    Zako9Run run;
    run.frames(131);
    // The counter passes 100 on frame 101 without a match and starts over.
    EXPECT_EQ(run.recorder.framesWith(-3, 20), (std::vector<int>{5, 10, 20, 106, 111, 121}));
    EXPECT_EQ(run.boss->fireCounter, 30);
    const std::vector<ShotRow> spread = {
        {{0, 20}, {-3, -1}}, {{0, 30}, {-3, 0}}, {{0, 45}, {-3, 1}}, {{0, 55}, {-1, 3}}, {{0, 55}, {-2, 3}},
    };
    EXPECT_EQ(run.recorder.madeIn(5), spread);
}

TEST(Zako9, SpreadAtHeight400WithoutCounting) {
    // x = 398 is already past the fly-in, so the height alone sets off the spread and fireCounter
    // keeps its 7.
    Zako9Run run(398, 400);
    run.boss->fireCounter = 7;
    run.frames(1);
    EXPECT_EQ(run.recorder.framesWith(-3, 20), std::vector<int>{1});
    EXPECT_EQ(run.boss->fireCounter, 7);
}

TEST(Zako9, AFractionalHeightNeverFiresSpreadOrTwin) {
    // Steps of 1 from 90.5 miss whole heights: the drift goes from 299.5 to 300.5 and is never at
    // 300. 700 frames cover the fly-in and a drift past all three twin heights.
    Zako9Run run(660, 90.5);
    run.frames(700);
    EXPECT_TRUE(run.recorder.framesWith(-3, 20).empty());
    EXPECT_TRUE(run.recorder.framesWith(-2, 45).empty());
}

TEST(Zako9, TwinWhenTheDriftPasses300_90And27) {
    Zako9Run run;
    run.frames(1004);
    // Frame 332 fires at 300, reached on 331. The drift then meets 300, 90 and 27 on the way up
    // the screen and 27, 90 and 300 on the way back. The spread also has a shot from 45, but at
    // speed -3, so -2 picks out the twin.
    EXPECT_EQ(run.recorder.framesWith(-2, 45), (std::vector<int>{332, 398, 608, 671, 699, 762, 972}));
    const std::vector<ShotRow> twin = {{{0, 45}, {-2, 0}}, {{0, 45}, {-2, 2}}};
    EXPECT_EQ(run.recorder.madeIn(608), twin);  // y = 90, outside the beam bands
}

TEST(Zako9, BeamsInTheBandsEndsIncluded) {
    Zako9Run run;
    run.frames(1004);
    const std::vector<int> beamFrames = run.recorder.framesWith(-7, 35);
    const auto beamed = [&](int frame) { return std::ranges::find(beamFrames, frame) != beamFrames.end(); };
    struct Case {
        double y;
        bool fires;
    };
    const Case cases[] = {{16, false}, {17, true},   {60, true},   {61, false}, {139, false}, {140, true},
                          {180, true}, {181, false}, {279, false}, {280, true}, {329, true},  {330, false}};
    for (const Case& c : cases) {
        const std::vector<int> frames = framesAtHeight(run, c.y);
        // Without this a height the run never met would pass, as the loop below would check
        // nothing.
        ASSERT_FALSE(frames.empty()) << c.y;
        for (int f : frames) EXPECT_EQ(beamed(f), c.fires) << "y " << c.y << " frame " << f;
    }
    // One full swing, 365..1004, spends 270 frames in the bands.
    EXPECT_EQ(std::ranges::count_if(beamFrames, [](int f) { return f >= 365 && f <= 1004; }), 270);
    const std::vector<ShotRow> beams = {{{0, 35}, {-7, 0}}, {{0, 60}, {-7, 0}}, {{0, 85}, {-7, 0}}};
    // The first beams come on frame 172, at height 140, where no twin is fired, so the frame holds
    // the beams alone.
    EXPECT_EQ(run.recorder.madeIn(beamFrames.front()), beams);
}

TEST(Zako9, EndsStageOneAfterItsExplosions) {
    for (int killAfter : {0, 60, 400}) {  // before its first frame, flying in, drifting
        SCOPED_TRACE(killAfter);
        Zako9Run run;
        run.frames(killAfter);
        // Run for a kill after 0 frames too, so the stage must end even if the boss has not moved
        // yet.
        expectStageEndsAfterExplosions(run, "switch 0 1");
        // Even a boss killed before its first frame changes the music.
        EXPECT_EQ(run.world.logged("music int01.mid").size(), 1u);
    }
}

}  // namespace
