#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "characters/zako15.h"
#include "characters/zako2.h"
#include "characters/zako3.h"
#include "characters/zako4.h"
#include "characters/zako5.h"
#include "characters/zako6.h"
#include "platform/system/random.h"
#include "support/enemy_run.h"

namespace {

// ---- Zako15 ----

TEST(Zako15, AimsThroughTheZoneTable) {
    struct Case {
        int dx, dy;
        double vx, vy;
    };
    const Case cases[] = {
        // Close in on both axes: no index.
        {0, 0, -2.5, 2.5},
        {70, 80, -2.5, 2.5},
        {-69, -79, -2.5, 2.5},
        // Zone edges: the upper end of each range belongs to it.
        {71, 0, 5, 0},
        {-70, 0, -5, 0},
        {0, -80, 0, -5},
        {0, 81, 0, 5},
        {640, 0, 5, 0},
        {-639, 0, -5, 0},
        {0, 480, 0, 5},
        // Corners and the uneven cells.
        {-300, -300, -3.55, -3.55},
        {300, 300, 3.55, 3.55},
        {100, -100, 3.55, -3.55},
        {241, -100, 4.6, -1.9},
        {-100, 300, -1.9, 4.6},
        {-250, 100, -4.6, 1.9},
        {-100, -250, -1.9, -4.6},
        // Beyond the table: no zone.
        {641, 0, -2.5, 2.5},
        {-640, 0, -2.5, 2.5},
        {0, -480, -2.5, 2.5},
        {0, 481, -2.5, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
        const ShotVelocity v = Zako15::aimAt({c.dx, c.dy});
        EXPECT_DOUBLE_EQ(v.x, c.vx);
        EXPECT_DOUBLE_EQ(v.y, c.vy);
    }
}

TEST(Zako15, FliesInThenHuntsAndFiresEvery40FramesFromWhereItHasGot) {
    EnemyRun<Zako15> run(510, 100);
    run.player(100, 400);
    run.frames(11);
    EXPECT_EQ(run.after(11).x, 499);
    EXPECT_EQ(run.after(11).y, 100);
    run.frames(80);
    EXPECT_EQ(run.after(12).x, 498);
    EXPECT_EQ(run.after(12).y, 101);
    EXPECT_EQ(run.fireFrames(), (std::vector<int>{51, 91}));
    // After frame 51 it stands at (459, 140): the player is (-359, 260) away,
    // far below and left, direction 10.
    ASSERT_EQ(run.shotsIn(51).size(), 1u);
    ExpectVolley(run.shotsIn(51), 469, 180, {{-3.55, 3.55}});
}

TEST(Zako15, HoldsStillOnAnAxisWithin5Pixels) {
    struct Case {
        int playerX, playerY;
        double x, y;
    };
    const Case cases[] = {
        {405, 195, 400, 200},
        {406, 194, 401, 199},
        {394, 206, 399, 201},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.playerX) + ", " + std::to_string(c.playerY));
        EnemyRun<Zako15> run(400, 200);
        run.player(c.playerX, c.playerY);
        run.frame();
        EXPECT_EQ(run.after(1).x, c.x);
        EXPECT_EQ(run.after(1).y, c.y);
    }
}

TEST(Zako15, WithNoPlayerItStaysAndFiresDownLeft) {
    EnemyRun<Zako15> run(400, 200);
    run.noPlayer();
    run.frames(40);
    EXPECT_EQ(run.after(40).x, 400);
    EXPECT_EQ(run.after(40).y, 200);
    ASSERT_EQ(run.fireFrames(), std::vector<int>{40});
    ExpectVolley(run.shotsIn(40), 410, 240, {{-2.5, 2.5}});
}

// ---- Zako2 ----

const std::vector<double> kFanX = {-2, -6, 6, 2, 0};

void ExpectFan(const std::vector<ShotRow>& volley, double x, double y, double vy) {
    std::vector<ShotVelocity> velocities;
    for (double vx : kFanX) velocities.push_back({vx, vy});
    ExpectVolley(volley, x, y, velocities);
}

TEST(Zako2, FliesInPast300ThenSinksTowardsThePlayerFanningEvery20Frames) {
    EnemyRun<Zako2> run(305, 200, 135, 56);
    run.player(0, 400);
    run.frames(66);
    EXPECT_EQ(run.after(6).x, 299);
    EXPECT_EQ(run.after(6).y, 200);
    EXPECT_EQ(run.after(7).y, 201);
    EXPECT_EQ(run.after(66).x, 299);
    EXPECT_EQ(run.fireFrames(), (std::vector<int>{26, 46, 66}));
    ExpectFan(run.shotsIn(26), 319, 240, 3);
}

TEST(Zako2, KeepsItsDirectionButFansTowardsWhereThePlayerIsNow) {
    struct Case {
        int playerY;      // the player stays here
        bool movingDown;  // chosen when the fly-in ends
        double fanVy;     // of the first fan, 20 frames later
    };
    const Case cases[] = {
        // One pixel lower: it sinks, and has sunk past the player by its first fan.
        {201, true, -3},
        // Level: it rises, and by its first fan the player is below it.
        {200, false, 3},
        // Far lower: it sinks and fans down.
        {400, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerY);
        EnemyRun<Zako2> run(300, 200, 135, 56);
        run.player(0, c.playerY);
        run.frames(21);
        EXPECT_EQ(run.enemy->movingDown, c.movingDown);
        ASSERT_EQ(run.fireFrames(), std::vector<int>{21});
        EXPECT_EQ(run.shots.front().shot.velocity.y, c.fanVy);
    }
}

TEST(Zako2, RemovesItselfBelow500OrBeyond120Left) {
    struct Case {
        double x, y;
        int playerY;
        int deadFrame;  // 0: never
    };
    const Case cases[] = {
        {299, 400, 479, 101},
        {299, 100, 0, 0},  // rising, it stays
        {-121, 100, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EnemyRun<Zako2> run(c.x, c.y, 135, 56);
        run.player(0, c.playerY);
        EXPECT_EQ(run.runUntilDead(2000), c.deadFrame);
    }
}

// ---- Zako3 ----

TEST(Zako3, FliesInThenFiresAtTheEndOfEveryLeg) {
    EnemyRun<Zako3> run(660, 100, 160, 160);
    run.frames(340);
    EXPECT_EQ(run.after(32).x, 500);
    // The second leg runs past 500 and is held there one frame, which does not count.
    EXPECT_EQ(run.fireFrames(), (std::vector<int>{107, 183, 258, 333}));
    const std::vector<ShotVelocity> spread = {{-3, 0}, {0, -3}, {0, 3}, {-3, -3}, {-3, 3}};
    ExpectVolley(run.shotsIn(107), 130 + 40, 248 + 40, spread);  // A
    ExpectVolley(run.shotsIn(183), 500, 248 + 40, spread);       // B
    ExpectVolley(run.shotsIn(258), 125 + 40, 98 + 40, spread);   // A
    ExpectVolley(run.shotsIn(333), 500, 98 + 40, spread);        // B
    EXPECT_EQ(run.after(181).x, 505);
    EXPECT_EQ(run.after(182).x, 500);
}

TEST(Zako3, TakesFiveHits) {
    EnemyRun<Zako3> run(400, 100, 160, 160);
    for (int hit = 1; hit <= 4; ++hit) run.enemy->takeDamage(1);
    EXPECT_FALSE(run.enemy->isDestroyed());
    run.enemy->takeDamage(1);
    EXPECT_TRUE(run.enemy->isDestroyed());
}

// ---- Zako4 ----

TEST(Zako4, CountersWaitUntilItIsOnScreen) {
    EnemyRun<Zako4> run(700, 200, 99, 32);
    run.frames(200);
    // On screen from frame 31 (x 638): first fan 50 frames later, first turn 100.
    EXPECT_EQ(run.fireFrames(), (std::vector<int>{80, 130, 180}));
    ExpectVolley(run.shotsIn(80), 540, 360 + 10, {{-3, 0}, {-3, 1}, {-3, -1}});
    EXPECT_EQ(run.after(129).y, 458);
    EXPECT_EQ(run.after(130).y, 456);
}

TEST(Zako4, IsNotRemovedInAFrameInWhichItFires) {
    // Frame 100 takes it to x = -102 and fires; it goes at the next frame.
    EnemyRun<Zako4> run(98, 200, 99, 32);
    EXPECT_EQ(run.runUntilDead(500), 101);
    EXPECT_EQ(run.fireFrames(), (std::vector<int>{50, 100}));
}

// ---- Zako5 ----

TEST(Zako5, DrawsItsFigureWhenTheCopyIsMade) {
    TestWorld world;
    RandomGenerator expected;
    expected.seed(77);
    std::vector<int> draws;
    for (int i = 0; i < 8; ++i) draws.push_back(expected.next() % 4);
    seedRandom(77);  // the world's generator, which the characters draw from
    const Zako5 prototype(&world.back, "enemy.bmp", "Enemy", 48, 88, 0, 0, world.bullet.get());  // draws nothing
    const Zako5 first(prototype);
    const Zako5 second(prototype);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(first.moves[i], draws[i]);
        EXPECT_EQ(second.moves[i], draws[4 + i]);
    }
}

TEST(Zako5, WalksFiveLegsOf75FramesThenFliesLeft) {
    EnemyRun<Zako5> run(404, 200, 48, 88);
    const int8_t figure[4] = {2, 1, 0, 3};  // down, right, left, up
    std::copy(std::begin(figure), std::end(figure), run.enemy->moves);
    run.frames(380);
    struct Checkpoint {
        int frame;
        double x, y;
    };
    const Checkpoint checkpoints[] = {
        {3, 398, 200},    // the fly-in ends left of 400
        {78, 398, 350},   // down
        {153, 548, 350},  // right
        {228, 398, 350},  // left
        {303, 398, 200},  // up
        {378, 398, 50},   // and up again
        {380, 394, 50},   // off to the left
    };
    for (const Checkpoint& c : checkpoints) {
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(run.after(c.frame).x, c.x);
        EXPECT_EQ(run.after(c.frame).y, c.y);
    }
    // Every 40 frames, from (x, y + 40) as the frame begins.
    EXPECT_EQ(run.fireFrames().front(), 40);
    ExpectVolley(run.shotsIn(40), 398, 272 + 40, {{-3, -3}, {3, -3}, {-3, 0}});
}

TEST(Zako5, BelowHeight470ItHoldsFireAndItsTimerWrapsAt127) {
    struct Case {
        int8_t moves[4];
        int firstShot;
    };
    const Case cases[] = {
        // Rises to 470 at frame 308, timer at 52 after wrapping: fires at once.
        {{0, 0, 0, 0}, 308},
        // Rises to 470 at frame 158 with the timer at -98: waits until it is 40 again.
        {{0, 0, 3, 3}, 296},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstShot);
        EnemyRun<Zako5> run(402, 480, 48, 88);
        std::copy(std::begin(c.moves), std::end(c.moves), run.enemy->moves);
        run.frames(320);
        ASSERT_FALSE(run.shots.empty());
        EXPECT_EQ(run.shots.front().frame, c.firstShot);
    }
}

// ---- Zako6 ----

TEST(Zako6, CountsEachTurnAtTheLeftLineOnceAndLeavesAfterTheSecond) {
    EnemyRun<Zako6> run(700, 100, 56, 47);
    run.frames(251);
    EXPECT_EQ(run.enemy->bounces, 0);
    run.frame();
    EXPECT_EQ(run.enemy->bounces, 1);
    run.frames(403);
    EXPECT_EQ(run.enemy->bounces, 1);
    run.frame();
    EXPECT_EQ(run.enemy->bounces, 2);
    EXPECT_EQ(run.after(656).x, 200);
    run.frames(100);
    EXPECT_EQ(run.after(657).x, 198);
    EXPECT_EQ(run.after(756).x, 0);
    EXPECT_EQ(run.after(756).y, run.after(656).y);
    const auto [low, high] = std::minmax_element(run.trail.begin(), run.trail.end(),
                                                 [](const Position& a, const Position& b) { return a.y < b.y; });
    EXPECT_EQ(low->y, -2);
    EXPECT_EQ(high->y, 432);
}

TEST(Zako6, FiresADriftingShotEvery40FramesUntilItLeaves) {
    EnemyRun<Zako6> run(700, 100, 56, 47);
    run.frames(800);
    ASSERT_EQ(run.shots.size(), 16u);
    EXPECT_EQ(run.shots.front().frame, 40);
    EXPECT_EQ(run.shots.back().frame, 640);
    EXPECT_EQ(run.shots.front().shot,
              (ShotRow{.from = {620 + 10, 180 + 40}, .velocity = {-3, 3}, .pattern = ShotPattern::TurnLeft}));
}

TEST(Zako6, PlacedLeftOfTheLineCountsTwoBouncesAtOnceAndLeaves) {
    EnemyRun<Zako6> run(150, 200, 56, 47);
    run.frames(2);
    EXPECT_EQ(run.enemy->bounces, 2);
    EXPECT_EQ(run.after(2).x, 154);
    run.frames(100);
    EXPECT_EQ(run.after(102).x, -46);
    EXPECT_EQ(run.after(102).y, 204);
    EXPECT_TRUE(run.shots.empty());
}

}  // namespace
