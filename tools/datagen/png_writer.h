// Writes 8-bit RGBA PNG files (for the desktop icons).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

// `rgba` holds width*height pixels, top row first, 4 bytes each (R, G, B, A, not premultiplied).
void writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace datagen
