// Space scenery shared by the stage background and the staff roll.
#pragma once

#include <cstdint>

#include "canvas.h"

namespace datagen {

// Deep-space gradient with nebulae. With `periodX` > 0 the result repeats every periodX
// columns, so a picture can wrap around seamlessly.
void paintNebulaSky(Canvas& canvas, int periodX, std::uint32_t seed, float brightness);
// Stars of three sizes; with `periodX` > 0 the field wraps every periodX columns.
void paintStars(Canvas& canvas, int count, int periodX, std::uint64_t seed);

}  // namespace datagen
