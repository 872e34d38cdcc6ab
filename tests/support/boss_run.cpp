/*
 * Listens in on a TestWorld by giving its scene a copied callback table in which only addToScene
 * is replaced. The replacement is static and finds its recorder through current, so just one
 * recorder may exist at a time. It notes enemy shots and still adds every character to the scene.
 */
#include "support/boss_run.h"

#include <algorithm>
#include <cassert>

#include "characters/tama.h"

ShotRecorder* ShotRecorder::current = nullptr;

ShotRecorder::ShotRecorder(TestWorld& w) : world(w), table(*w.scene.callbacks) {
    assert(current == nullptr);
    current = this;
    table.addToScene = &ShotRecorder::record;
    world.scene.SetCallbacks(&table);
}

ShotRecorder::~ShotRecorder() { current = nullptr; }

void ShotRecorder::record(std::unique_ptr<Character> c, int list) {
    ShotRecorder& r = *current;
    // Noted before the move below gives the character away. With no shooter, offsets count from 0,
    // 0.
    if (const auto* shot = dynamic_cast<const Tama*>(c.get()); shot && list == EnemyShotList) {
        const double baseX = r.shooter ? r.shooter->x : 0;
        const double baseY = r.shooter ? r.shooter->y : 0;
        r.made.push_back({r.world.frameNumber, shotRowOf(*shot, baseX, baseY)});
    }
    r.world.scene.Add(std::move(c), list);
}

std::vector<ShotRow> ShotRecorder::madeIn(int frame) const {
    std::vector<ShotRow> out;
    for (const Made& m : made) {
        if (m.frame == frame) out.push_back(m.shot);
    }
    return out;
}

std::vector<int> ShotRecorder::framesWith(double velocityX, double offsetY) const {
    std::vector<int> out;
    for (const Made& m : made) {
        // Velocity and offset must match exactly. Shots are kept in frame order, so matches in
        // frames 5, 5 and 8 give 5 and 8.
        if (m.shot.velocity.x == velocityX && m.shot.from.y == offsetY && (out.empty() || out.back() != m.frame)) {
            out.push_back(m.frame);
        }
    }
    return out;
}

std::vector<std::string> logFrom(const TestWorld& world, size_t from) {
    // An index past the end gives an empty list.
    return {world.log.begin() + static_cast<std::ptrdiff_t>(std::min(from, world.log.size())), world.log.end()};
}
