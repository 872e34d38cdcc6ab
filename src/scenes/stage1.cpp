/*
 * Holds the first stage as a constant table and hands it to runScript, one row for one character.
 * appearStep, not the row order, sets the timing: the Zako6 rows for steps 350 to 400 stand before
 * the Zako4 row for step 67. Rows of one kind stand together, as runScript copies a kind's members
 * from one working copy. A character can collide from its appearStep on but moves only once step
 * has passed it, so a row at 20 first moves at step 21.
 */
#include "scenes/script.h"
#include "scenes/scripts.h"

namespace {
// Stage 1: waves from the right and from above, then Zako9 at step 460.
// clang-format off
constexpr Placement kStage1[] = {
    // kind, list, appearStep, x, y[, setup]
    {Kind::Jiki, PlayerList, 0, 0, 0},
    {Kind::Bg, BackgroundList, 0, 0, 0},
    {Kind::Zako6, EnemyList, 20, 660, 400},
    {Kind::Zako6, EnemyList, 30, 660, 400},
    {Kind::Zako6, EnemyList, 40, 660, 400},
    {Kind::Zako6, EnemyList, 50, 660, 400},
    {Kind::Zako6, EnemyList, 60, 660, 400},
    {Kind::Zako6, EnemyList, 70, 660, 400},
    {Kind::Zako6, EnemyList, 350, 660, 400},
    {Kind::Zako6, EnemyList, 360, 660, 400},
    {Kind::Zako6, EnemyList, 370, 660, 400},
    {Kind::Zako6, EnemyList, 380, 660, 400},
    {Kind::Zako6, EnemyList, 390, 660, 400},
    {Kind::Zako6, EnemyList, 400, 660, 400},
    {Kind::Zako4, EnemyList, 67, 660, 10},
    {Kind::Zako4, EnemyList, 80, 660, 10},
    {Kind::Zako4, EnemyList, 95, 660, 10},
    {Kind::Zako4, EnemyList, 110, 660, 10},
    {Kind::Zako4, EnemyList, 283, 660, 10},
    {Kind::Zako4, EnemyList, 298, 660, 10},
    {Kind::Zako4, EnemyList, 313, 660, 10},
    {Kind::Zako10, EnemyList, 115, 660, 40},
    {Kind::Zako10, EnemyList, 120, 660, 40},
    {Kind::Zako10, EnemyList, 125, 660, 40},
    {Kind::Zako10, EnemyList, 130, 660, 40},
    {Kind::Zako10, EnemyList, 115, 660, 440},
    {Kind::Zako10, EnemyList, 120, 660, 440},
    {Kind::Zako10, EnemyList, 125, 660, 440},
    {Kind::Zako10, EnemyList, 130, 660, 440},
    {Kind::Zako10, EnemyList, 115, 660, 240},
    {Kind::Zako10, EnemyList, 120, 660, 240},
    {Kind::Zako10, EnemyList, 125, 660, 240},
    {Kind::Zako10, EnemyList, 130, 660, 240},
    {Kind::Zako10, EnemyList, 295, 660, 400},
    {Kind::Zako10, EnemyList, 305, 660, 350},
    {Kind::Zako10, EnemyList, 315, 660, 350},
    {Kind::Zako10, EnemyList, 325, 660, 350},
    {Kind::Zako12, EnemyList, 170, 660, -56},
    {Kind::Zako12, EnemyList, 170, 760, -56},
    {Kind::Zako12, EnemyList, 170, 860, -56},
    {Kind::Zako12, EnemyList, 200, 660, -56},
    {Kind::Zako12, EnemyList, 200, 760, -56},
    {Kind::Zako12, EnemyList, 200, 860, -56},
    {Kind::Zako12, EnemyList, 380, 660, -56},
    {Kind::Zako12, EnemyList, 380, 760, -56},
    {Kind::Zako12, EnemyList, 380, 860, -56},
    {Kind::Zako12, EnemyList, 410, 660, -56},
    {Kind::Zako12, EnemyList, 410, 760, -56},
    {Kind::Zako12, EnemyList, 410, 860, -56},
    {Kind::Zako2, EnemyList, 240, 600, 50},
    {Kind::Zako2, EnemyList, 240, 600, 300},
    {Kind::Zako2, EnemyList, 240, 600, 175},
    {Kind::Zako9, EnemyList, 460, 660, 100},
};
// clang-format on
}  // namespace

// Scene::EndPass takes 41 passes for a step and a frame runs six. Counted from 0 without a stop,
// Zako9 at 460 first moves when step turns 461, after 18,901 passes, in frame 3,151. No row gives
// a setup, so that field stays null.
void FillStage1(Scene& scene, const Catalogue& catalogue) { runScript(scene, catalogue, kStage1); }
