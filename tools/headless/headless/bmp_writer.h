#pragma once
#include <string>

#include "platform/video/surface.h"

// Writes the surface as a 24-bit bottom-up BMP file.
bool writeBmp(const std::string& path, const Surface& surface);
