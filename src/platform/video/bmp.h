#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/video/surface.h"

// Reads the top-left into.width() x into.height() pixels of a Windows BMP file
// into the surface as RGB565. Handles 1-, 4-, 8-, 16-, 24- and 32-bit files,
// bit-field masks, and bottom-up or top-down rows. On any failure (missing,
// not a regular file, over kMaxDataFileBytes, truncated, too small or
// malformed) the surface keeps what it held, one
// line naming the file goes to standard error (once per file), and the result
// is false.
bool loadBmp(const std::string& path, Surface& into);

// The same on a file's bytes, without a word: null on success, else what is wrong.
const char* decodeBmp(const std::vector<uint8_t>& bytes, Surface& into);
