#pragma once
#include <string>
#include <vector>

#include "platform/video/surface.h"

// Puts a picture file into the surface, as loadBmp does, but reads and decodes
// each file only once: later loads of the same file at the same size share the
// decoded pixels. A file whose size or modification time has changed since is
// read again. On failure the surface keeps what it held and the result is false.
bool loadPicture(const std::string& path, Surface& into);

struct PictureFile {
    std::string path;
    int width = 0;
    int height = 0;
};

// Reads and decodes these pictures on a thread of their own while the caller
// goes on with other work; the next loadPicture takes them from there. A
// picture that cannot be read or decoded is left out, for loadPicture to read
// and report as it would without. Without threads they are decoded at the
// next loadPicture.
void preloadPictures(std::vector<PictureFile> pictures);
