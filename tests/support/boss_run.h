#pragma once
// Runs one boss in a TestWorld and records every enemy shot as it is made:
// the frame, where it starts relative to the boss at that moment, and how it
// is set to fly.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "scenes/catalogue.h"
#include "support/test_world.h"

// Wraps the world's addToScene for everything added to the scene from now on.
class ShotRecorder {
public:
    explicit ShotRecorder(TestWorld& world);
    ~ShotRecorder();
    ShotRecorder(const ShotRecorder&) = delete;
    ShotRecorder& operator=(const ShotRecorder&) = delete;

    // The shots made in the given frame (1 = the first frame), in order.
    std::vector<ShotRow> madeIn(int frame) const;
    // The frames in which a shot with this horizontal velocity and offsetY was made.
    std::vector<int> framesWith(double velocityX, double offsetY) const;

    const Character* shooter = nullptr;  // offsets are taken from its position

private:
    struct Made {
        int frame;
        ShotRow shot;
    };
    static void record(std::unique_ptr<Character> c, int list);

    TestWorld& world;
    Callbacks table;
    std::vector<Made> made;
    static ShotRecorder* current;
};

template <class Boss>
struct BossRun {
    BossRun(Kind kind, double x, double y)
        : recorder(world),
          prototype(std::make_unique<Boss>(&world.back, kindInfo(kind).imageFile, kindInfo(kind).imageKey,
                                           kindInfo(kind).width, kindInfo(kind).height, 0, 0, world.bullet.get())) {
        auto clone = std::make_unique<Boss>(*prototype);
        clone->x = x;
        clone->y = y;
        boss = world.add(std::move(clone), EnemyList);
        recorder.shooter = boss;
    }
    // The clone shares the prototype's picture: empty the scene first.
    ~BossRun() { world.scene.Clear(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            if (bossPresent()) before.push_back({boss->x, boss->y});
            world.frame();
        }
    }
    int frame() const { return world.frameNumber; }
    bool bossPresent() const { return !world.scene.list(EnemyList).empty(); }
    // Kills the boss before the next frame.
    void destroy() { boss->takeDamage(boss->hp); }

    struct Position {
        double x;
        double y;
    };

    TestWorld world;
    ShotRecorder recorder;
    std::unique_ptr<Boss> prototype;
    Boss* boss = nullptr;          // valid while bossPresent()
    std::vector<Position> before;  // the boss's position at the start of each frame
};

// Log entries from index `from` on.
std::vector<std::string> logFrom(const TestWorld& world, size_t from);

// Kills the boss now: its four explosions come on the next four frames, and
// only after the last one does it end the stage with `switchEntry`.
template <class Boss>
void expectStageEndsAfterExplosions(BossRun<Boss>& run, const std::string& switchEntry) {
    run.destroy();
    const size_t mark = run.world.log.size();
    run.frames(3);
    EXPECT_TRUE(run.world.logged("switch").empty());
    run.frames(1);
    const std::vector<std::string> tail = logFrom(run.world, mark);
    ASSERT_GE(tail.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(tail.end() - 3, tail.end()),
              (std::vector<std::string>{"sound 5", "start_distance", switchEntry}));
    EXPECT_EQ(run.world.logged("explosion").size(), 4u);
    run.frames(1);
    EXPECT_FALSE(run.bossPresent());
}
