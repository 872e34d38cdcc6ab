#pragma once
#include <span>

#include "characters/character.h"

class Scene;
struct Catalogue;

// The kinds a script can place.
enum class Kind {
    Jiki, Bg, Zako1, Zako2, Zako3, Zako4, Zako5, Zako6, Zako9, Zako10, Zako11, Zako12, Zako13, Zako14, Zako15,
    TobiSeri, BasySeri, Op, StaffRoll, Push,
};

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
