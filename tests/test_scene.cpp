/*
 * Pins down the order in which a scene moves, draws, collides, destroys and deletes its
 * characters. Probes write what happens to them into the fixture's journal, while the world logs
 * sounds and explosions; a test puts probes into lists, runs frames and reads both records back. A
 * probe's pointer is good only until the scene deletes it, so later checks go by the journal.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/test_world.h"

namespace {

// A character that writes what happens to it into a shared journal.
struct Probe : Character {
    Probe(std::string name, std::vector<std::string>& journal)
        : Character(nullptr, "", "Probe", 10, 10), name(std::move(name)), journal(&journal) {}
    ~Probe() override { journal->push_back(name + " deleted"); }
    void Move() override {
        journal->push_back(name + " move");
        // Comes last because the callback may clear the scene and so delete this probe: no member
        // may be touched after it. The same holds in OnDestroyed.
        if (onMove) onMove(*this);
    }
    void Draw() override { journal->push_back(name + " draw"); }
    void OnDestroyed() override {
        journal->push_back(name + " destroyed");
        if (onDestroyed) onDestroyed(*this);
    }

    std::string name;
    std::vector<std::string>* journal;
    std::function<void(Probe&)> onMove;
    std::function<void(Probe&)> onDestroyed;
};

struct SceneTest : ::testing::Test {
    Probe* probe(const std::string& name, int list, double x = 0, double y = 0) {
        auto p = std::make_unique<Probe>(name, journal);
        p->x = x;
        p->y = y;
        return world.add(std::move(p), list);
    }
    // Wants the whole entry, unlike world.logged, where "explosion" also finds "explosion 33 44
    // 3".
    bool happened(const std::string& entry) const {
        return std::find(journal.begin(), journal.end(), entry) != journal.end();
    }
    // Declared before world so that it is destroyed after it: probes still in the scene write
    // their "deleted" entry as they go.
    std::vector<std::string> journal;
    TestWorld world;
};

// Moving needs a step past appearStep, colliding only one that has reached it. Both probes sit at
// the origin, so they overlap from the start.
TEST_F(SceneTest, CharacterWakesAfterItsStepAndCollidesOneStepEarlier) {
    Probe* enemy = probe("enemy", EnemyList);
    enemy->appearStep = 20;
    Probe* ship = probe("ship", PlayerList);
    ship->appearStep = 0;
    world.scene.SetStep(20);
    world.scene.ticking = 0;

    world.frame();
    EXPECT_FALSE(happened("enemy move"));
    EXPECT_EQ(world.logged("sound 3").size(), 1u) << "due for collision at step 20";

    world.scene.SetStep(21);
    world.frame();
    EXPECT_TRUE(happened("enemy move"));
}

TEST_F(SceneTest, StepAdvancesEvery41PassesEvenInsideAFrame) {
    // Both counters start at 0 so that seven frames make 42 passes, one more than the step needs.
    // A probe with the default appearStep stands still at step 0, so its first move shows when its
    // list saw step 1.
    world.scene.SetStep(0);
    world.scene.passCount = 0;
    Probe* back = probe("back", BackgroundList);
    Probe* effect = probe("effect", EffectList);
    (void)back;
    (void)effect;
    // 6 passes a frame: pass 41 is the fifth of frame 7, so the effect list
    // already sees step 1 in frame 7 while the background waits for frame 8.
    world.frames(7);
    EXPECT_EQ(world.scene.step, 1);
    EXPECT_FALSE(happened("back move"));
    EXPECT_TRUE(happened("effect move"));
    world.frame();
    EXPECT_TRUE(happened("back move"));
}

TEST_F(SceneTest, DeadCharacterIsRemovedAndTheNextStillMovesInThatPass) {
    Probe* first = probe("first", EnemyList);
    probe("second", EnemyList);
    first->markDead();
    world.frame();
    // The whole journal is compared, so order counts: the dead probe goes without a move or a
    // draw, and its removal must not make the pass skip its neighbour.
    EXPECT_EQ(journal, (std::vector<std::string>{"first deleted", "second move", "second draw"}));
    EXPECT_EQ(world.scene.list(EnemyList).size(), 1u);
}

TEST_F(SceneTest, TouchingEdgesCollideAndEveryOverlapDamagesBothSides) {
    // Shot box 0..10; enemy A starts exactly at the shot's right edge, B overlaps.
    Probe* shot = probe("shot", PlayerShotList, 0, 0);
    shot->hp = 5;
    Probe* a = probe("a", EnemyList, 10, 0);
    Probe* b = probe("b", EnemyList, 5, 5);
    Probe* far = probe("far", EnemyList, 10.5, 0);
    a->contactDamage = 2;
    b->contactDamage = 1;
    a->hp = 3;
    world.frame();
    EXPECT_EQ(world.logged("sound 3").size(), 2u);
    // 5 - 2 - 1: both enemies hit the shot in one frame, and it takes 1 from each. That leaves a
    // with 2 and b, which began with 1, destroyed; far begins half a unit past the edge.
    EXPECT_EQ(shot->hp, 2);
    EXPECT_EQ(a->hp, 2);
    EXPECT_TRUE(b->isDestroyed());
    EXPECT_EQ(far->hp, 1);
}

TEST_F(SceneTest, NoOtherListPairsCollide) {
    probe("enemy_shot", EnemyShotList);
    probe("enemy", EnemyList);
    // Kept away from the enemy at the origin, since those two lists do collide and would make a
    // sound.
    probe("player_shot", PlayerShotList, 300, 300);
    probe("back", BackgroundList);
    probe("effect", EffectList);
    world.frame();
    EXPECT_TRUE(world.logged("sound").empty());
}

TEST_F(SceneTest, ExplodingCharacterBurstsFourTimesThenIsDestroyedAndDeleted) {
    Probe* enemy = probe("enemy", EnemyList, 33.7, 44.2);
    enemy->explodes = 1;
    enemy->hp = 0;
    enemy->destroyed = 1;
    enemy->contactDamage = 9;

    world.frame();
    EXPECT_EQ(enemy->contactDamage, 0);
    // Each frame gives one explosion, counted 3, 2, 1, 0, at the position cut to whole numbers.
    // OnDestroyed comes with the fourth and deletion with the fifth, so enemy may be read until
    // then.
    world.frames(2);
    EXPECT_FALSE(happened("enemy destroyed"));
    world.frame();
    EXPECT_TRUE(happened("enemy destroyed"));
    EXPECT_EQ(world.logged("explosion"), (std::vector<std::string>{"explosion 33 44 3", "explosion 33 44 2",
                                                                   "explosion 33 44 1", "explosion 33 44 0"}));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "enemy move"), 4);
    EXPECT_FALSE(happened("enemy deleted"));
    world.frame();
    EXPECT_TRUE(happened("enemy deleted"));
}

TEST_F(SceneTest, ExplosionWaitsForMoreThan10ms) {
    Probe* enemy = probe("enemy", EnemyList);
    enemy->explodes = 1;
    enemy->destroyed = 1;
    world.frame();
    // Called directly because world.frame() also moves the clock on, far enough for another
    // explosion.
    world.scene.Frame();  // same clock reading: no second explosion
    EXPECT_EQ(world.logged("explosion").size(), 1u);
}

TEST_F(SceneTest, NonExplodingCharacterIsDestroyedAtOnceAndDeletedNextPass) {
    Probe* shot = probe("shot", EnemyShotList);
    shot->destroyed = 1;
    world.frame();
    EXPECT_TRUE(happened("shot destroyed"));
    // The shot can still be read here because its deletion waits for the next pass; after the
    // second frame the pointer dangles.
    EXPECT_TRUE(shot->isDead());
    EXPECT_FALSE(happened("shot deleted"));
    world.frame();
    EXPECT_TRUE(happened("shot deleted"));
}

TEST_F(SceneTest, RestartFromInsideAPassTouchesNothingDeletedAndRunsNothingNew) {
    Probe* caller = probe("caller", EnemyList);
    probe("after", EnemyList);
    probe("player", PlayerList);
    caller->destroyed = 1;
    // The restart deletes the caller while its own OnDestroyed is running, so the scene must not
    // go back to it, nor to the rest of the lists it was walking.
    caller->onDestroyed = [this](Probe&) {
        world.log.push_back("restart");
        world.onRestart();
    };
    world.onRestart = [this] {
        world.scene.Clear();
        world.scene.SetStep(0);
        probe("rebuilt", EnemyList);
        probe("rebuilt_player", PlayerList);
    };
    world.frame();  // under the sanitizers: no use of the deleted caller
    EXPECT_TRUE(happened("caller deleted"));
    EXPECT_FALSE(happened("after move"));
    EXPECT_FALSE(happened("player move"));
    EXPECT_FALSE(happened("rebuilt move"));
    EXPECT_FALSE(happened("rebuilt_player move"));
    EXPECT_EQ(world.scene.list(EnemyList).size(), 1u);
}

TEST_F(SceneTest, RestartFromMoveSkipsTheCallersDraw) {
    Probe* caller = probe("caller", BackgroundList);
    // Clear deletes the caller between its move and its draw, so the pass has to notice before it
    // draws.
    caller->onMove = [this](Probe&) { world.scene.Clear(); };
    world.frame();
    EXPECT_FALSE(happened("caller draw"));
    EXPECT_TRUE(happened("caller deleted"));
}

TEST_F(SceneTest, ShotsFiredDuringAPassMoveInTheSameFrame) {
    Probe* gun = probe("gun", EnemyList);
    gun->onMove = [this](Probe& self) {
        // The bullet moves in this frame because the enemy shots have their pass after the
        // enemies.
        if (self.name == "gun") self.addToScene(std::make_unique<Probe>("bullet", journal), EnemyShotList);
        // Must stay the last statement: it destroys the lambda that is running, along with its
        // captured this.
        self.onMove = nullptr;
    };
    world.frame();
    EXPECT_TRUE(happened("bullet move"));
}

TEST_F(SceneTest, SetStepIgnoresNegativeValues) {
    world.scene.SetStep(7);
    world.scene.SetStep(-1);
    EXPECT_EQ(world.scene.step, 7);
}

TEST_F(SceneTest, ClearDeletesEveryListAndPlayerHpFallsToZero) {
    Probe* ship = probe("ship", PlayerList);
    ship->hp = 42;
    probe("enemy", EnemyList);
    EXPECT_EQ(world.scene.PlayerHp(), 42);
    world.scene.Clear();
    EXPECT_TRUE(happened("ship deleted"));
    EXPECT_TRUE(happened("enemy deleted"));
    EXPECT_EQ(world.scene.PlayerHp(), 0);
}

TEST_F(SceneTest, PlayerPositionTruncatesAndLeavesMissingIndexAlone) {
    probe("ship", PlayerList, -1.7, 20.9);
    int x = 99, y = 99;
    EXPECT_EQ(world.scene.PlayerPosition(&x, &y, 0), 1);
    // Cut towards zero, not rounded down, which would give -2.
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, 20);
    x = y = 99;
    // The result is 1 here too, so it does not tell that index 1 is missing; a caller must set x
    // and y beforehand.
    EXPECT_EQ(world.scene.PlayerPosition(&x, &y, 1), 1);
    EXPECT_EQ(x, 99);
    EXPECT_EQ(y, 99);
}

}  // namespace
