#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "characters/zako1.h"
#include "characters/zako10.h"
#include "characters/zako11.h"
#include "characters/zako12.h"
#include "support/enemy_run.h"

namespace {

// ---- Zako1 ----

TEST(Zako1, FliesInLeftUntilPast500ThenBobsWhereItStopped) {
    EnemyRun<Zako1> run(520, 100, 56, 101);
    run.frames(21);
    EXPECT_EQ(run.after(1).x, 519);
    EXPECT_EQ(run.after(21).x, 499);
    EXPECT_EQ(run.after(21).y, 100);  // no vertical movement while flying in
    run.frames(3);
    EXPECT_EQ(run.after(22).x, 499);
    EXPECT_EQ(run.after(22).y, 102);
    EXPECT_EQ(run.after(24).y, 106);
}

TEST(Zako1, PlacedLeftOf500BobsFromTheFirstFrame) {
    EnemyRun<Zako1> run(450, 100, 56, 101);
    run.frame();
    EXPECT_EQ(run.after(1).x, 450);
    EXPECT_EQ(run.after(1).y, 102);
}

TEST(Zako1, AtHeight100FiresAtCounterValues2_5And25OfEveryCycle) {
    // While flying in its height stays 100: 50n, 20n and 4n meet it; the
    // counter restarts after 41.
    EnemyRun<Zako1> run(600, 100, 56, 101);
    run.frames(90);
    EXPECT_EQ(run.fireFrames(), (std::vector<int>{2, 5, 25, 43, 46, 66, 84, 87}));
    // The pair leaves from (x - 6, y + 15) as the frame begins.
    ExpectVolley(run.shotsIn(2), 599 - 6, 115, {{-3, -1}, {-3, 0}});
}

TEST(Zako1, AtHeight300FiresEveryFrameAndTheCounterStandsStill) {
    EnemyRun<Zako1> run(600, 300, 56, 101);
    run.frames(10);
    EXPECT_EQ(run.shots.size(), 20u);
    EXPECT_EQ(run.fireFrames().size(), 10u);
    EXPECT_EQ(run.enemy->fireCounter, 0);
}

TEST(Zako1, AHeightThatIsNotWholeNeverFires) {
    EnemyRun<Zako1> run(499, 100.5, 56, 101);
    run.frames(1000);
    EXPECT_TRUE(run.shots.empty());
}

TEST(Zako1, BobsBetweenTheEdgesTurningOnlyOnceBeyondThem) {
    struct Case {
        double startY;
        double lowest, highest;
    };
    for (const Case c : {Case{100, -2, 432}, Case{101, -1, 431}}) {
        SCOPED_TRACE(c.startY);
        EnemyRun<Zako1> run(499, c.startY, 56, 101);
        run.frames(600);
        const auto [low, high] = std::minmax_element(run.trail.begin(), run.trail.end(),
                                                     [](const Position& a, const Position& b) { return a.y < b.y; });
        EXPECT_EQ(low->y, c.lowest);
        EXPECT_EQ(high->y, c.highest);
        EXPECT_TRUE(std::all_of(run.trail.begin(), run.trail.end(), [](const Position& p) { return p.x == 499; }));
    }
}

// ---- Zako10 ----

TEST(Zako10, TurnsTowardsThePlayerWhenItPasses500) {
    struct Case {
        int playerY;
        bool movingUp;
        double yAfterTurn;
    };
    // Level with the player (offset 0) it goes down.
    for (const Case c : {Case{199, true, 199}, Case{200, false, 201}, Case{400, false, 201}}) {
        SCOPED_TRACE(c.playerY);
        EnemyRun<Zako10> run(510, 200);
        run.player(0, c.playerY);
        run.frames(10);
        EXPECT_EQ(run.after(10).x, 500);
        EXPECT_EQ(run.after(10).y, 200);
        EXPECT_TRUE(run.enemy->entering);
        run.frame();
        EXPECT_FALSE(run.enemy->entering);
        EXPECT_EQ(run.enemy->movingUp, c.movingUp);
        EXPECT_EQ(run.after(11).x, 499);
        EXPECT_EQ(run.after(11).y, c.yAfterTurn);
    }
}

TEST(Zako10, ChoosesItsDirectionOnceAndFiresAVerticalPairEvery40Frames) {
    EnemyRun<Zako10> run(510, 200);
    run.player(0, 100);
    run.frames(11);
    run.player(0, 470);  // too late: it keeps rising
    run.frames(120);
    EXPECT_EQ(run.after(131).y, 200 - 121);
    EXPECT_EQ(run.fireFrames(), (std::vector<int>{50, 90, 130}));
    // From where it stands after the frame's step.
    ExpectVolley(run.shotsIn(50), 460, 160, {{0, 2}, {0, -2}});
}

TEST(Zako10, RemovesItselfBeyond100PixelsLeftOrAbove) {
    struct Case {
        double x, y;
        int playerY;
        int deadFrame;
    };
    const Case cases[] = {
        // Sinking: long gone through the bottom, removed only when x < -100.
        {100, 300, 479, 201},
        // Rising: removed when y < -100.
        {400, 50, 0, 151},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerY);
        EnemyRun<Zako10> run(c.x, c.y);
        run.player(0, c.playerY);
        EXPECT_EQ(run.runUntilDead(2000), c.deadFrame);
    }
}

TEST(Zako10, WithNoPlayerItSeesNoOffsetAndSinks) {
    EnemyRun<Zako10> run(499, 200);
    run.noPlayer();
    run.frame();
    EXPECT_EQ(run.enemy->playerOffsetY, 0);
    EXPECT_FALSE(run.enemy->movingUp);
    EXPECT_EQ(run.after(1).y, 201);
}

// ---- Zako11 ----

TEST(Zako11, FromAnOddColumnNeverFires) {
    EnemyRun<Zako11> run(601, 100, 56, 50);
    run.frames(1500);
    EXPECT_TRUE(run.shots.empty());
}

TEST(Zako11, FiresAtEveryFrameThatStartsOnAFiringLine) {
    EnemyRun<Zako11> run(600, 100, 56, 50);
    run.frames(1000);
    std::vector<double> columns;
    for (int frame : run.fireFrames()) columns.push_back(run.shotsIn(frame).front().from.x);
    // 400 and 300 on the way in; during the dance each rightward leg meets 200
    // and 300 again, and the hold at 300 meets it twice; then 200, 100, 10 on the way out.
    EXPECT_EQ(columns, (std::vector<double>{400, 300, 200, 200, 300, 300, 200, 100, 200, 300, 200, 100, 10}));
    EXPECT_EQ(run.fireFrames().front(), 101);
    ExpectVolley(run.shotsIn(101), 400, 140, {{-3, 0}, {3, 0}});
}

TEST(Zako11, DancesFourDiagonalLegsThenFliesLeft) {
    EnemyRun<Zako11> run(300, 100, 56, 50);
    run.frames(1000);
    // Frames 1 to 99 left and down, from 100 right and down.
    EXPECT_EQ(run.after(99).x, 102);
    EXPECT_EQ(run.after(99).y, 298);
    EXPECT_EQ(run.after(100).x, 104);
    EXPECT_EQ(run.after(100).y, 300);
    // The rightward leg ends above 300: that frame moves it back without counting.
    EXPECT_EQ(run.after(199).x, 302);
    EXPECT_EQ(run.after(200).x, 300);
    EXPECT_EQ(run.after(200).y, 498);  // y stands still in the held frame
    EXPECT_EQ(run.enemy->danceCounter, 400);
    const Position last = run.after(1000);
    EXPECT_EQ(run.after(999).x - last.x, 2);
    EXPECT_EQ(run.after(999).y, last.y);
}

// ---- Zako12 ----

TEST(Zako12, EachShotTurnsOneSixteenthClockwise) {
    EnemyRun<Zako12> run(600, 0, 56, 38);
    run.frames(17 * 20);
    ASSERT_EQ(run.shots.size(), 17u);
    for (size_t i = 0; i < run.shots.size(); ++i) EXPECT_EQ(run.shots[i].frame, 20 * static_cast<int>(i + 1));
    // Shot n flies in direction (16 - n) mod 16 of the table, at speed 4.
    struct Expected {
        size_t shot;
        double vx, vy;
    };
    const Expected expected[] = {
        {0, 0, 4},  {1, -1.52, 3.68},  {2, -2.84, 2.84}, {3, -3.68, 1.52}, {4, -4, 0}, {6, -2.84, -2.84},
        {8, 0, -4}, {10, 2.84, -2.84}, {12, 4, 0},       {15, 1.52, 3.68}, {16, 0, 4},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE("shot " + std::to_string(e.shot));
        EXPECT_DOUBLE_EQ(run.shots[e.shot].shot.velocity.x, e.vx);
        EXPECT_DOUBLE_EQ(run.shots[e.shot].shot.velocity.y, e.vy);
    }
    // From (x + 10, y + 40) as the frame begins.
    EXPECT_EQ(run.shots[0].shot.from, (ShotOffset{600 - 19 + 10, 19 + 40}));
}

TEST(Zako12, RemovesItselfBelow580WhateverItsX) {
    EnemyRun<Zako12> run(-500, 500, 56, 38);
    EXPECT_EQ(run.runUntilDead(200), 81);
    EXPECT_EQ(run.after(81).y, 581);
}

// ---- Shared by every small enemy, seen through one ----

TEST(SmallEnemy, KeepsMovingAndFiringWhileItExplodesThenPlaysSlot4) {
    TestWorld world;
    Zako12 prototype(&world.back, "zako12.bmp", "Zako12", 56, 38, 0, 0, world.bullet.get());
    auto copy = std::make_unique<Zako12>(prototype);
    copy->x = 300;
    copy->y = 100;
    copy->fireTimer = 18;
    Zako12* enemy = world.add(std::move(copy), EnemyList);
    enemy->takeDamage(enemy->contactDamage);
    world.frames(4);
    EXPECT_EQ(world.logged("explosion"), (std::vector<std::string>{"explosion 299 101 3", "explosion 298 102 2",
                                                                   "explosion 297 103 1", "explosion 296 104 0"}));
    EXPECT_EQ(world.shots().size(), 1u);  // fired in the second frame of its explosion
    EXPECT_EQ(world.logged("sound"), std::vector<std::string>{"sound 4"});
    world.frame();
    EXPECT_TRUE(world.scene.list(EnemyList).empty());
    world.scene.Clear();
}

}  // namespace
