#pragma once
#include <string>

#include "platform/surface.h"

// Reads the top-left into.width() x into.height() pixels of a Windows BMP file
// into the surface as RGB565. Handles 1-, 4-, 8-, 16-, 24- and 32-bit files,
// bit-field masks, and bottom-up or top-down rows. On any failure (missing,
// truncated, too small or malformed file) the surface keeps what it held, one
// line naming the file goes to standard error (once per file), and the result
// is false.
bool loadBmp(const std::string& path, Surface& into);
