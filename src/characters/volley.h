#pragma once
#include <cstdint>
#include <span>

#include "characters/tama.h"

// One shot of an enemy volley: where it starts, relative to the shooter's
// top-left corner, and how it flies.
struct ShotRow {
    double offsetX = 0;
    double offsetY = 0;
    double velocityX = 0;
    double velocityY = 0;
    int pattern = 0;
    int8_t switchFrame = 0;
    double secondVelocityX = 0;
    double secondVelocityY = 0;
};

// Clones the bullet once per row, in row order, into the enemy shot list.
void fireShotRows(const Character& shooter, const Tama& bulletPrototype, std::span<const ShotRow> rows);
