/*
 * Turns a table of placements into characters owned by a scene, copying from one working copy per
 * kind.
 */
#include "scenes/script.h"

#include <array>
#include <memory>

#include "scenes/scene.h"

void runScript(Scene& scene, const Catalogue& catalogue, std::span<const Placement> rows) {
    std::array<std::unique_ptr<Character>, kKindCount> workingCopies;
    for (const Placement& row : rows) {
        const KindInfo& kind = kindInfo(row.kind);
        auto& working = workingCopies[kindIndex(row.kind)];
        if (!working) working = kind.copy(catalogue[row.kind]);
        auto member = kind.copy(*working);
        member->x = row.x;
        member->y = row.y;
        member->appearStep = row.appearStep;
        // Runs after position and step are written, so it can override them, and before the scene
        // takes ownership.
        if (row.setup) row.setup(*member);
        scene.Add(std::move(member), row.list);
    }
}
