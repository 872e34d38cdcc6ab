#include <algorithm>

#include "characters/zako13.h"
#include "characters/zako14.h"
#include "scenes/script.h"
#include "scenes/scripts.h"

namespace {
// The demonstration bosses fight an empty screen. Zako13 leaves the music to
// Zako14, which starts the demonstration track.
void demoZako14(Character& c) { static_cast<Zako14&>(c).demoMode = 1; }
void demoZako13(Character& c) {
    auto& boss = static_cast<Zako13&>(c);
    boss.demoMode = 1;
    boss.musicStarted = 1;
}

// clang-format off
constexpr Placement kTitle[] = {
    // kind, list, appearStep, x, y[, setup]
    {Kind::Bg, BackgroundList, 0, 0, 0},
    {Kind::Op, EnemyList, 0, 0, 0},
    {Kind::Push, EffectList, 0, 182, 383},
    {Kind::Zako14, EnemyList, 170, 640, 100, demoZako14},
    {Kind::BasySeri, EnemyList, 170, 640, 0},
    {Kind::Zako13, EnemyList, 410, 640, 100, demoZako13},
    {Kind::TobiSeri, EnemyList, 410, 640, 0},
};
// clang-format on
}  // namespace

void FillTitle(Scene& scene, const Catalogue& catalogue) { runScript(scene, catalogue, kTitle); }

std::vector<Kind> TitleKinds() {
    std::vector<Kind> kinds;
    for (const Placement& row : kTitle) {
        if (std::find(kinds.begin(), kinds.end(), row.kind) == kinds.end()) kinds.push_back(row.kind);
    }
    return kinds;
}
