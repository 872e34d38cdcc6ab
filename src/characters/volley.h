#pragma once
#include <cstdint>
#include <span>

#include "characters/tama.h"

// Where a shot starts, relative to the shooter's top-left corner.
struct ShotOffset {
    double x = 0;
    double y = 0;
    bool operator==(const ShotOffset&) const = default;
};

// A shot's step per frame, x then y.
struct ShotVelocity {
    double x = 0;
    double y = 0;
    bool operator==(const ShotVelocity&) const = default;
};

// One shot of an enemy volley: where it starts and how it flies.
struct ShotRow {
    ShotOffset from;
    ShotVelocity velocity;
    ShotPattern pattern = ShotPattern::Straight;
    int8_t switchFrame = 0;  // TwoStage: the frames flown at velocity
    ShotVelocity then;       // TwoStage: the velocity after them
    bool operator==(const ShotRow&) const = default;
};

// Clones the bullet once per row, in row order, into the enemy shot list.
void fireShotRows(const Character& shooter, const Tama& bulletPrototype, std::span<const ShotRow> rows);
