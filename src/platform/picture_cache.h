#pragma once
#include <string>

#include "platform/surface.h"

// Puts a picture file into the surface, as loadBmp does, but reads and decodes
// each file only once: later loads of the same file at the same size share the
// decoded pixels. A file whose size or modification time has changed since is
// read again. On failure the surface keeps what it held and the result is false.
bool loadPicture(const std::string& path, Surface& into);
