/*
 * Holds the second stage's rows and passes them to runScript. Zako11 fills steps 20 to 65 at x
 * 600, Zako15 comes from four corners at steps 140, 143, 146 and 150, and Zako1 in pairs at 185,
 * 220 and 255. No row falls between steps 255 and 350, or between 360 and 470.
 */
#include "scenes/script.h"
#include "scenes/scripts.h"

namespace {
// Stage 2: two columns of Zako11, corner raids, then Zako14 at step 470.
// clang-format off
constexpr Placement kStage2[] = {
    // kind, list, appearStep, x, y[, setup]
    {Kind::Jiki, PlayerList, 0, 0, 0},
    {Kind::Bg, BackgroundList, 0, 0, 0},
    {Kind::Zako3, EnemyList, 350, 660, 30},
    {Kind::Zako3, EnemyList, 360, 660, 170},
    {Kind::Zako5, EnemyList, 80, 660, 150},
    {Kind::Zako5, EnemyList, 45, 660, 80},
    {Kind::Zako5, EnemyList, 60, 660, 220},
    {Kind::Zako5, EnemyList, 45, 660, 170},
    {Kind::Zako11, EnemyList, 40, 600, 220},
    {Kind::Zako11, EnemyList, 45, 600, 240},
    {Kind::Zako11, EnemyList, 50, 600, 260},
    {Kind::Zako11, EnemyList, 55, 600, 120},
    {Kind::Zako11, EnemyList, 60, 600, 140},
    {Kind::Zako11, EnemyList, 65, 600, 160},
    {Kind::Zako11, EnemyList, 20, 600, 10},
    {Kind::Zako11, EnemyList, 25, 600, 30},
    {Kind::Zako11, EnemyList, 30, 600, 50},
    {Kind::Zako11, EnemyList, 35, 600, 70},
    {Kind::Zako11, EnemyList, 40, 600, 90},
    {Kind::Zako11, EnemyList, 45, 600, 110},
    {Kind::Zako14, EnemyList, 470, 600, 100},
    {Kind::Zako1, EnemyList, 185, 740, 100},
    {Kind::Zako1, EnemyList, 185, 740, 350},
    {Kind::Zako1, EnemyList, 220, 740, 150},
    {Kind::Zako1, EnemyList, 220, 740, 420},
    {Kind::Zako1, EnemyList, 255, 740, 420},
    {Kind::Zako1, EnemyList, 255, 740, 60},
    {Kind::Zako15, EnemyList, 140, 660, -20},
    {Kind::Zako15, EnemyList, 143, 660, 500},
    {Kind::Zako15, EnemyList, 146, -20, 500},
    {Kind::Zako15, EnemyList, 150, -20, -20},
};
// clang-format on
}  // namespace

// The span takes its length from the array, so a row can be added with no count to change; keep it
// beside the rows of its kind, which share one working copy in runScript.
void FillStage2(Scene& scene, const Catalogue& catalogue) { runScript(scene, catalogue, kStage2); }
