#pragma once
#include <span>

#include "characters/character.h"
#include "scenes/catalogue.h"

class Scene;

// One row of a scene's schedule: a copy of the kind, where and when it
// appears, and the list it joins.
struct Placement {
    Kind kind;
    SceneList list;
    int appearStep;
    double x;
    double y;
    void (*setup)(Character&) = nullptr;  // sets the few kind fields a script may set
};

// Adds the rows to the scene in order. Each kind forms one group: a working
// copy of its prototype, made at the group's first row, from which every
// member is copied; the working copies go when the script ends.
void runScript(Scene& scene, const Catalogue& catalogue, std::span<const Placement> rows);
