/*
 * Checks a swinging boss frame by frame: where it stands, which attack state it is in and which
 * shots it makes. Zako14Run places the boss in a world, frames(n) steps it forward, and the
 * recorder and world.log keep the shots, music and sounds that the tests read back. The longer
 * tests play the fight from its start, while the shorter ones write a state straight into run.boss
 * and step a frame or two. Positions and counters are read after the step, and frames are numbered
 * from 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/zako14.h"
#include "scenes/scene.h"
#include "support/boss_run.h"

namespace {

// The fly-in ends at x = 350, so from the default 600 it takes 50 frames at 5 pixels each. A test
// that starts at 350 skips it, and the boss swings from the first frame.
struct Zako14Run : BossRun<Zako14> {
    Zako14Run(double x = 600, double y = 100) : BossRun<Zako14>(Kind::Zako14, x, y) {}
};

// last is included when a step lands on it: everyNth(620, 1250, 70) gives ten frames, 620 to 1250.
// step must be positive, or the loop does not end.
std::vector<int> everyNth(int first, int last, int step) {
    std::vector<int> out;
    for (int f = first; f <= last; f += step) out.push_back(f);
    return out;
}

TEST(Zako14, CloneValues) {
    Zako14Run run;
    const Zako14& b = *run.boss;
    EXPECT_EQ(b.hp, 20);
    EXPECT_EQ(b.contactDamage, 1);
    EXPECT_EQ(b.explodes, 1);
    EXPECT_EQ(b.stepX, -5.0);
    EXPECT_EQ(b.stepY, 2.0);
    EXPECT_EQ(b.movingDown, 1);
    // Compares addresses: the boss must point at the world's own bullet, not at an equal one.
    EXPECT_EQ(b.bulletPrototype, run.world.bullet.get());
}

// The box is the band 60..220 below the top: it reaches 30 rows below the
// picture, whatever box the source had.
TEST(Zako14, HitBoxReachesBelowThePicture) {
    Zako14Run run(350, 100);
    // A copy of a clone must keep the same box; one that shifted with each copy would differ here.
    Zako14 cloneOfClone(*run.boss);
    for (const Zako14* b : {run.boss, &cloneOfClone}) {
        EXPECT_EQ(b->hitLeft, 0);
        EXPECT_EQ(b->hitTop, 60);
        EXPECT_EQ(b->hitWidth, 274);
        EXPECT_EQ(b->hitHeight, 160);
    }
    Tama shot(*run.world.bullet);
    shot.x = 400;
    // 205 lies inside the band 60..220 but 15 rows under the picture, so only the lowered box can
    // be hit.
    shot.y = 100 + 205;  // below the 190-pixel picture
    EXPECT_TRUE(Overlaps(*run.boss, shot));
    shot.y = 100 + 30;  // on the picture, above the box
    EXPECT_FALSE(Overlaps(*run.boss, shot));
}

TEST(Zako14, EntersThenSwingsThroughItsStates) {
    struct Checkpoint {
        int frame;
        double x, y;
        uint8_t state;
        int stateCounter;
        int frameCounter;
    };
    constexpr uint8_t B = Zako14::Barrage, H = Zako14::Homing, S = Zako14::Spread;
    // Frames must rise from row to row, since the run only moves forward by the difference. The
    // rows sit on both sides of a change: y reaches 292 on frame 146 and is back at 290 on 147.
    // stateCounter counts frames in the barrage but volleys in the spread state, where
    // frameCounter gains 2 a frame and starts over at 300.
    const Checkpoint checkpoints[] = {
        {1, 595, 100, B, 0, 0},    {50, 350, 100, B, 0, 0},     {51, 350, 102, B, 1, 1},     {146, 350, 292, B, 96, 1},
        {147, 350, 290, B, 97, 2}, {293, 350, -2, B, 243, 3},   {294, 350, 0, B, 244, 4},    {549, 350, 74, B, 499, 4},
        {550, 350, 72, H, 0, 0},   {1250, 350, 148, S, 0, 0},   {1251, 350, 150, S, 0, 2},   {1400, 350, 136, S, 1, 0},
        {2000, 350, 112, S, 5, 0}, {2130, 350, 144, S, 5, 260}, {2131, 350, 146, B, 0, 262},
    };
    Zako14Run run;
    for (const Checkpoint& c : checkpoints) {
        run.frames(c.frame - run.frame());
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(run.boss->x, c.x);
        EXPECT_EQ(run.boss->y, c.y);
        EXPECT_EQ(run.boss->attackState, c.state);
        EXPECT_EQ(run.boss->stateCounter, c.stateCounter);
        EXPECT_EQ(run.boss->frameCounter, c.frameCounter);
    }
    EXPECT_TRUE(run.recorder.madeIn(50).empty());
    // 100 barrages, 10 homing volleys 70 frames apart, spreads every 150 frames;
    // the barrage picks up at once, its counter having run on.
    std::vector<int> barrages = everyNth(55, 550, 5);
    barrages.insert(barrages.end(), {2132, 2137});
    // framesWith takes a horizontal speed and a starting height, which together tell the volleys
    // apart: the barrage has -4 at 20, the homing shots 0 at 0 and the spread -4 at 100.
    EXPECT_EQ(run.recorder.framesWith(-4, 20), everyNth(55, 550, 5));
    // From 2131 to 2137, just far enough to see the second barrage of the new round.
    run.frames(6);
    EXPECT_EQ(run.recorder.framesWith(-4, 20), barrages);
    EXPECT_EQ(run.recorder.framesWith(0, 0), everyNth(620, 1250, 70));
    EXPECT_EQ(run.recorder.framesWith(-4, 100), everyNth(1400, 2000, 150));
}

// A shot of the spread, from the middle of the front.
ShotRow bouncing(double velocityY) { return {{50, 100}, {-4, velocityY}, ShotPattern::Bouncing}; }

TEST(Zako14, Volleys) {
    Zako14Run run;
    // One run up to 1400 covers the first volley of all three states: frames 55, 620 and 1400.
    run.frames(1400);
    const std::vector<ShotRow> barrage = {
        {{50, 150}, {-4, 0}}, {{50, 150}, {-4, 1}}, {{50, 150}, {-2, 2}}, {{50, 150}, {-4, 3}},
        {{50, 20}, {-4, 0}},  {{50, 20}, {-4, -1}}, {{50, 20}, {-2, -2}}, {{50, 20}, {-4, -3}},
    };
    const auto aimed = [](double y) { return ShotRow{{50, y}, {0, 0}, ShotPattern::Aimed}; };
    const std::vector<ShotRow> homing = {aimed(0), aimed(50), aimed(100), aimed(150)};
    // Swinging up, so the spread centre moves from 0 to -1.
    const std::vector<ShotRow> spread = {bouncing(0), bouncing(-1), bouncing(-2), bouncing(1), bouncing(-3)};
    // Vectors compare in order, so the order in which the shots are made is checked too.
    EXPECT_EQ(run.recorder.madeIn(55), barrage);
    EXPECT_EQ(run.recorder.madeIn(620), homing);
    EXPECT_EQ(run.recorder.madeIn(1400), spread);
    EXPECT_EQ(run.boss->sweep, -1);
}

// A spread volley moves the centre the way the boss swings and, past -5..5,
// turns the swing.
TEST(Zako14, SpreadCentreFollowsAndTurnsTheSwing) {
    struct Case {
        int sweep;
        uint8_t movingDown;
        int sweepAfter;
        uint8_t movingDownAfter;
        double yAfterNextFrame;  // from 100: the first frame goes the old way
    };
    // At 5 the centre still goes on to 6; it is the next volley, starting from 6, that turns the
    // swing and brings it back to 5. In that first case y goes 100, 102, 100.
    const Case cases[] = {
        {6, 1, 5, 0, 100}, {-6, 0, -5, 1, 100}, {5, 1, 6, 1, 104}, {2, 0, 1, 0, 96}, {-5, 0, -6, 0, 96},
    };
    for (const Case& c : cases) {
        // Packs both inputs into one label: 61 is sweep 6 moving down, -60 is sweep -6 moving up.
        SCOPED_TRACE(c.sweep * 10 + c.movingDown);
        Zako14Run run(350, 100);
        run.boss->attackState = Zako14::Spread;
        // Two short of 300, so the very next frame fires the spread.
        run.boss->frameCounter = 298;
        run.boss->sweep = static_cast<int8_t>(c.sweep);
        run.boss->movingDown = c.movingDown;
        run.frames(1);
        EXPECT_EQ(run.boss->sweep, c.sweepAfter);
        EXPECT_EQ(run.boss->movingDown, c.movingDownAfter);
        const double s = c.sweepAfter;
        const std::vector<ShotRow> spread = {bouncing(s + 1), bouncing(s), bouncing(s - 1), bouncing(s + 2),
                                             bouncing(s - 2)};
        EXPECT_EQ(run.recorder.madeIn(1), spread);
        run.frames(1);
        EXPECT_EQ(run.boss->y, c.yAfterNextFrame);
    }
}

// After five spreads the barrage waits for y > 145; meanwhile more spreads come.
TEST(Zako14, SpreadStateEndsOnlyWhenLowEnough) {
    struct Case {
        double y;
        uint8_t movingDown;
        int stateCounter;
        int frameCounter;
        uint8_t stateAfter;
        int stateCounterAfter;
        size_t shots;
    };
    // The height is tested after the step: 142 becomes 144 and stays, 144 becomes 146 and passes
    // 145. Leaving also sets stateCounter back to 0.
    const Case cases[] = {
        {0, 0, 5, 298, Zako14::Spread, 6, 5},   // a sixth spread, still high
        {142, 1, 5, 0, Zako14::Spread, 5, 0},   // y becomes 144
        {144, 1, 5, 0, Zako14::Barrage, 0, 0},  // y becomes 146
        {200, 1, 4, 0, Zako14::Spread, 4, 0},   // only four spreads so far
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        Zako14Run run(350, c.y);
        run.boss->attackState = Zako14::Spread;
        run.boss->movingDown = c.movingDown;
        run.boss->stateCounter = c.stateCounter;
        run.boss->frameCounter = c.frameCounter;
        run.frames(1);
        EXPECT_EQ(run.boss->attackState, c.stateAfter);
        EXPECT_EQ(run.boss->stateCounter, c.stateCounterAfter);
        EXPECT_EQ(run.recorder.madeIn(1).size(), c.shots);
    }
}

TEST(Zako14, FirstFrameMusic) {
    Zako14Run run;
    // The log must still hold just the first frame's entries after 300 frames, which shows that
    // they are not repeated.
    run.frames(300);
    EXPECT_EQ(run.world.log, (std::vector<std::string>{"stop_music", "stop_distance", "music 2.mid"}));
}

TEST(Zako14, DemoPlaysItsVoiceAndLeavesAfter1580FramesWithoutExploding) {
    Zako14Run run;
    // Has to be set before the first frame, because that frame picks the music.
    run.boss->demoMode = 1;
    run.frames(1);
    EXPECT_EQ(run.world.log, (std::vector<std::string>{"stop_music", "music P-07.mid", "sound 7"}));
    // Frame 1580 is the last one alive. On 1581 the boss is dead but still in the world, and on
    // 1582 it is gone; the unchanged log shows that no explosion was heard.
    run.frames(1579);
    ASSERT_TRUE(run.bossPresent());
    EXPECT_FALSE(run.boss->isDead());
    run.frames(1);
    ASSERT_TRUE(run.bossPresent());
    EXPECT_TRUE(run.boss->isDead());
    run.frames(1);
    EXPECT_FALSE(run.bossPresent());
    EXPECT_EQ(run.world.log, (std::vector<std::string>{"stop_music", "music P-07.mid", "sound 7"}));
}

TEST(Zako14, EndsStageTwoAfterItsExplosions) {
    for (int killAfter : {10, 300}) {  // entering, swinging
        SCOPED_TRACE(killAfter);
        Zako14Run run;
        run.frames(killAfter);
        expectStageEndsAfterExplosions(run, "switch 1 2");
    }
}

}  // namespace
