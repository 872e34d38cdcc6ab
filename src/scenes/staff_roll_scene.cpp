#include "scenes/script.h"
#include "scenes/scripts.h"

namespace {
// clang-format off
constexpr Placement kStaffRoll[] = {
    // kind, list, appearStep, x, y[, setup]
    {Kind::StaffRoll, BackgroundList, 0, 0, 0},
};
// clang-format on
}  // namespace

void FillStaffRoll(Scene& scene, const Catalogue& catalogue) { runScript(scene, catalogue, kStaffRoll); }
