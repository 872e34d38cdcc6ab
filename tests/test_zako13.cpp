/*
 * Runs the Zako13 boss frame by frame in a test world and compares its movement, shots, sounds and
 * endings with exact values. The frame numbers in the tests hang together: entry ends at frame
 * 148, and from then on hover, shake, charge and return repeat every 568 frames. A change to the
 * length of one phase or to a speed therefore moves the expected frames of the later volleys too.
 * Shots are read back from the run's recorder, and music, sounds, switches and restarts from the
 * world's log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/zako13.h"
#include "support/boss_run.h"

namespace {

// The default start, x = 640 and y = 100, is what the frame numbers below count on; another x
// would change when the entry ends.
struct Zako13Run : BossRun<Zako13> {
    Zako13Run(double x = 640, double y = 100) : BossRun<Zako13>(Kind::Zako13, x, y) {}
};

TEST(Zako13, CloneValues) {
    Zako13Run run;
    const Zako13& b = *run.boss;
    EXPECT_EQ(b.hp, 30);
    EXPECT_EQ(b.contactDamage, 1);
    EXPECT_EQ(b.explodes, 1);
    EXPECT_EQ(b.bulletPrototype, run.world.bullet.get());
    // The box leaves out the top five rows of the picture.
    EXPECT_EQ(b.hitLeft, 0);
    EXPECT_EQ(b.hitTop, 5);
    EXPECT_EQ(b.hitWidth, 294);
    EXPECT_EQ(b.hitHeight, 225);
    // These starting values decide what comes first: the hover begins upwards (y goes from 100 to
    // 98), the first cross is a + and the pair's sweep grows from 0.
    EXPECT_EQ(b.phase, Zako13::Entering);
    EXPECT_EQ(b.crossToggle, 1);
    EXPECT_EQ(b.sweepRising, 1);
    EXPECT_EQ(b.movingDown, 0);
}

// One 568-frame cycle from x = 640 and a bit of the next.
TEST(Zako13, EntersThenHoversShakesChargesAndReturns) {
    // The state expected once the given frame has run.
    struct Checkpoint {
        int frame;
        double x, y;
        uint8_t phase;
        int phaseTimer;
        int attackPattern;
    };
    constexpr uint8_t E = Zako13::Entering, H = Zako13::Hovering, S = Zako13::Shaking, C = Zako13::Charging,
                      R = Zako13::Returning;
    // Entry moves 2 a frame, so 147 frames take x from 640 to 346. A hover lasts 300 frames and
    // turns just past y = 0 and at 252. The shake steps by 4 and then swings between 398 and 402
    // until the charge, 10 a frame, passes x = 0; the return goes back at 2 a frame.
    const Checkpoint checkpoints[] = {
        {1, 638, 100, E, 0, 0},    {147, 346, 100, E, 0, 0}, {148, 346, 98, H, 1, 0},    {197, 346, 0, H, 50, 0},
        {198, 346, -2, H, 51, 0},  {199, 346, 0, H, 52, 0},  {325, 346, 252, H, 178, 0}, {326, 346, 250, H, 179, 0},
        {446, 346, 10, H, 299, 0}, {447, 346, 8, S, 0, 1},   {448, 350, 8, S, 1, 1},     {460, 398, 8, S, 13, 1},
        {461, 402, 8, S, 14, 1},   {462, 398, 8, S, 15, 1},  {497, 402, 8, C, 0, 1},     {498, 392, 8, C, 0, 1},
        {518, 192, 8, C, 0, 1},    {537, 2, 8, C, 0, 1},     {538, -8, 8, R, 0, 1},      {539, -6, 8, R, 0, 1},
        {643, 202, 8, R, 0, 1},    {714, 344, 8, R, 0, 1},   {715, 346, 8, H, 0, 1},     {716, 346, 6, H, 1, 1},
        {1015, 346, 80, S, 0, 2},
    };
    Zako13Run run;
    for (const Checkpoint& c : checkpoints) {
        // Only the difference is run, so the checkpoints must stay in ascending order.
        run.frames(c.frame - run.frame());
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(run.boss->x, c.x);
        EXPECT_EQ(run.boss->y, c.y);
        EXPECT_EQ(run.boss->phase, c.phase);
        EXPECT_EQ(run.boss->phaseTimer, c.phaseTimer);
        EXPECT_EQ(run.boss->attackPattern, c.attackPattern);
    }
}

TEST(Zako13, ChargeVolleyTwicePerChargeAtTheMark) {
    Zako13Run run;
    run.frames(1300);
    // Out at x = 192, back at x = 202, in both cycles.
    EXPECT_EQ(run.recorder.framesWith(-3, 100), (std::vector<int>{518, 643, 1086, 1211}));
    std::vector<ShotRow> charge;
    for (double vx : {-3.0, 3.0}) {
        // There is no level shot, so each side has four. The order counts, as whole lists are
        // compared; the place is the same for x = 192 and x = 202, so it does not follow the boss.
        for (double vy : {-2.0, -1.0, 1.0, 2.0}) charge.push_back({{50, 100}, {vx, vy}, ShotPattern::Bouncing});
    }
    EXPECT_EQ(run.recorder.madeIn(518), charge);
    EXPECT_EQ(run.recorder.madeIn(643), charge);
}

// Builds the expected rows of shots that change velocity at switchFrame. A single entry in first
// serves all the shots; otherwise first needs an entry for each one in second, as the index is not
// checked. The switch frame must fit in an int8_t, so 127 is the most.
std::vector<ShotRow> twoStage(std::vector<std::pair<double, double>> first,
                              std::vector<std::pair<double, double>> second, int switchFrame) {
    std::vector<ShotRow> out;
    for (size_t i = 0; i < second.size(); ++i) {
        const auto [vx, vy] = first.size() == 1 ? first[0] : first[i];
        out.push_back({{50, 100},
                       {vx, vy},
                       ShotPattern::TwoStage,
                       static_cast<int8_t>(switchFrame),
                       {second[i].first, second[i].second}});
    }
    return out;
}

// Each hover uses the next volley; the timer runs on across hovers and the
// cross and ladder volleys share one toggle.
TEST(Zako13, HoverVolleysInTurn) {
    const std::vector<std::pair<double, double>> ladderSpeeds = {{-1, 0}, {-2, 0}, {-4, 0}, {-6, 0}, {-8, 0}};
    struct Case {
        const char* name;
        int frame;
        std::vector<ShotRow> shots;
    };
    // Seven crosses flip the toggle an odd number of times, so the first ladder starts with the
    // value the second cross had, and the second ladder has its directions reversed.
    const Case cases[] = {
        {"fan",
         157,
         {{{50, 100}, {-5, 1}},
          {{50, 100}, {-5, -1}},
          {{50, 100}, {-5, 3}},
          {{50, 100}, {-5, -3}},
          {{50, 100}, {-5, 5}},
          {{50, 100}, {-5, -5}}}},
        {"pair, sweep 0, shots on top of each other", 725, {{{50, 100}, {-4, 0}}, {{50, 100}, {-4, 0}}}},
        {"pair, sweep 1", 745, {{{50, 100}, {-4, 1}}, {{50, 100}, {-4, -1}}}},
        {"first cross: +", 1313, twoStage({{-1, 0}}, {{-2, 0}, {2, 0}, {0, 2}, {0, -2}}, 100)},
        {"second cross: x", 1353, twoStage({{-1, 0}}, {{-2, 2}, {2, 2}, {2, -2}, {-2, -2}}, 100)},
        {"first ladder after seven crosses", 1871,
         twoStage(ladderSpeeds, {{0, -2}, {0, 2}, {0, -2}, {0, 2}, {0, -2}}, 40)},
        {"second ladder, last turns at 3", 1921,
         twoStage(ladderSpeeds, {{0, 2}, {0, -2}, {0, 2}, {0, -2}, {0, 3}}, 40)},
    };
    Zako13Run run;
    run.frames(1921);
    for (const Case& c : cases) EXPECT_EQ(run.recorder.madeIn(c.frame), c.shots) << c.name;

    // The fans of the first hover, every 10 frames, none during the shake.
    std::vector<int> fanFrames;
    // From 157 to 437 that makes 29 fans; the next step, 447, is already the first frame of the
    // shake.
    for (int f = 157; f <= 437; f += 10) fanFrames.push_back(f);
    EXPECT_EQ(run.recorder.framesWith(-5, 100), fanFrames);
}

TEST(Zako13, PairSweepRunsUpToSixAndBack) {
    Zako13Run run;
    // Frame 1014 is the last of the second hover; the shake begins at 1015.
    run.frames(1014);
    std::vector<double> spreads;
    for (int f = 725; f <= 1005; f += 20) {
        const std::vector<ShotRow> pair = run.recorder.madeIn(f);
        ASSERT_EQ(pair.size(), 2u) << f;
        // The first shot of a pair carries the spread as its downward speed: 6 is reached at frame
        // 845, 0 again at 965, and then it rises anew.
        spreads.push_back(pair[0].velocity.y);
    }
    EXPECT_EQ(spreads, (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1, 0, 1, 2}));
    // Equal counts show that no pair was fired between the sampled frames.
    EXPECT_EQ(run.recorder.framesWith(-4, 100).size(), spreads.size());
}

TEST(Zako13, FirstFrameMusicAndVoice) {
    struct Case {
        int demoMode;
        int musicStarted;
        std::vector<std::string> log;  // after the entry has ended
    };
    const Case cases[] = {
        {0, 0, {"stop_music", "stop_distance", "music battle2.mid", "sound 0"}},
        {1, 1, {"sound 6"}},  // as the title sets it up
        {1, 0, {"stop_music", "music P-07.mid", "sound 6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.demoMode * 10 + c.musicStarted);
        Zako13Run run;
        // Both are set before the first frame runs, because the music is chosen on it.
        run.boss->demoMode = c.demoMode;
        run.boss->musicStarted = c.musicStarted;
        run.frames(148);
        EXPECT_EQ(run.world.log, c.log);
    }
}

TEST(Zako13, DemoEndsOnItsFrame2501WithASwitchAndARestart) {
    Zako13Run run;
    run.boss->demoMode = 1;
    run.boss->musicStarted = 1;
    run.frames(2500);
    ASSERT_TRUE(run.bossPresent());
    EXPECT_TRUE(run.world.logged("switch").empty());
    // Entries up to here, such as the entry's sound, are left out of the comparison.
    const size_t mark = run.world.log.size();
    run.frames(1);
    EXPECT_EQ(logFrom(run.world, mark), (std::vector<std::string>{"switch 4 4", "restart"}));
    // Nothing was added after the restart emptied the scene.
    for (int list = 0; list < 6; ++list) EXPECT_TRUE(run.world.scene.list(list).empty()) << list;
    // Two more frames must not log a second restart.
    run.frames(2);
    EXPECT_EQ(run.world.logged("restart").size(), 1u);
}

TEST(Zako13, EndsTheGameAfterItsExplosions) {
    // The frames lie before 148, between 497 and 538, and between 538 and 715 of the checkpoints
    // above. The ending is the same in each phase and differs from the demo's, which logs switch 4
    // 4.
    for (int killAfter : {100, 520, 600}) {  // entering, charging, returning
        SCOPED_TRACE(killAfter);
        Zako13Run run;
        run.frames(killAfter);
        expectStageEndsAfterExplosions(run, "switch 3 3");
    }
}

}  // namespace
