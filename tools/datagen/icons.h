// The desktop icon: the player's ship on a transparent square, painted afresh at each size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"

namespace datagen {

// The sizes the desktop icon comes in, in pixels.
const std::vector<int>& iconSizes();

// The icon at `size` x `size`, as straight (not premultiplied) 8-bit RGBA.
std::vector<std::uint8_t> paintIcon(int size);

// Writes DIRECTORY/NxN/apps/orq.png for every size, as the hicolor theme lays them out.
void writeIcons(const std::string& directory);

}  // namespace datagen
