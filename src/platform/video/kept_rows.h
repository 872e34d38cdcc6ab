#pragma once
#include <cstdint>
#include <vector>

#include "platform/video/pixel_rect.h"
#include "platform/video/surface.h"

// Rows of a picture put aside and given back: what a decoration drawn over
// the picture itself covers, for as long as the picture is shown.
class KeptRows {
public:
    // Copies those rows of picture (clipped to it; any order, overlaps
    // allowed), replacing what was kept before.
    void keep(const Surface& picture, const std::vector<RowBand>& rows);
    // Writes the kept rows back into picture, and keeps nothing.
    void restore(Surface& picture);

private:
    int width_ = 0;
    std::vector<RowBand> rows_;
    std::vector<uint16_t> pixels_;
};
