// Writes 24-bit uncompressed bottom-up Windows BMP files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

// `rgb` holds width*height pixels, top row first, 3 bytes each (R, G, B).
void writeBmp(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);

}  // namespace datagen
