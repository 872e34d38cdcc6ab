#pragma once
// Runs one small enemy in a TestWorld: a copy of a fresh prototype, placed as a
// stage script would place it, moved frame by frame with its Move. Every shot
// is recorded as it was made (the scene never moves it), with the frame it left in.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "characters/tama.h"
#include "support/test_world.h"

// A shot as it was made: the frame it left in and, as a row from the
// screen's corner, where it appeared and how it flies.
struct MadeShot {
    int frame;
    ShotRow shot;
};

struct Position {
    double x, y;
};

template <class T>
class EnemyRun {
public:
    EnemyRun(double x, double y, int width = 56, int height = 56)
        : prototype(std::make_unique<T>(&world.back, "enemy.bmp", "Enemy", width, height, 0, 0, world.bullet.get())) {
        auto copy = std::make_unique<T>(*prototype);
        copy->x = x;
        copy->y = y;
        enemy = world.add(std::move(copy), EnemyList);
    }
    ~EnemyRun() { world.scene.Clear(); }
    EnemyRun(const EnemyRun&) = delete;
    EnemyRun& operator=(const EnemyRun&) = delete;

    void player(int x, int y) { world.fakePlayer = std::make_pair(x, y); }
    void noPlayer() { world.fakePlayer.reset(); }

    void frame() {
        ++frameNumber;
        enemy->Move();
        const auto& list = world.scene.list(EnemyShotList);
        for (; recorded < list.size(); ++recorded) {
            const auto* t = dynamic_cast<const Tama*>(list[recorded].get());
            shots.push_back({frameNumber, shotRowOf(*t)});
        }
        trail.push_back({enemy->x, enemy->y});
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Runs until the enemy marks itself dead, at most limit frames; the frame it did, or 0.
    int runUntilDead(int limit) {
        while (frameNumber < limit) {
            frame();
            if (enemy->isDead()) return frameNumber;
        }
        return 0;
    }

    // The frames in which it fired, each once.
    std::vector<int> fireFrames() const {
        std::set<int> frames;
        for (const MadeShot& s : shots) frames.insert(s.frame);
        return {frames.begin(), frames.end()};
    }
    std::vector<ShotRow> shotsIn(int frame) const {
        std::vector<ShotRow> out;
        for (const MadeShot& s : shots) {
            if (s.frame == frame) out.push_back(s.shot);
        }
        return out;
    }
    // Where the enemy stood after frame n (n >= 1).
    Position after(int n) const { return trail.at(static_cast<size_t>(n - 1)); }

    TestWorld world;
    std::unique_ptr<T> prototype;
    T* enemy = nullptr;
    std::vector<MadeShot> shots;
    std::vector<Position> trail;
    int frameNumber = 0;

private:
    size_t recorded = 0;
};

// One volley: every shot straight from (x, y), with these velocities in this order.
inline void ExpectVolley(const std::vector<ShotRow>& volley, double x, double y,
                         const std::vector<ShotVelocity>& velocities) {
    ASSERT_EQ(volley.size(), velocities.size());
    for (size_t i = 0; i < volley.size(); ++i) {
        SCOPED_TRACE("shot " + std::to_string(i));
        EXPECT_EQ(volley[i].from, (ShotOffset{x, y}));
        EXPECT_DOUBLE_EQ(volley[i].velocity.x, velocities[i].x);
        EXPECT_DOUBLE_EQ(volley[i].velocity.y, velocities[i].y);
        EXPECT_EQ(volley[i].pattern, ShotPattern::Straight);
    }
}
