/*
 * Stores the clipped bands and, in the same order, their pixels in one flat array, so restore
 * walks both together without stored offsets. keep must run before the decoration is drawn.
 */
#include "platform/video/kept_rows.h"

#include <algorithm>
#include <cstring>

void KeptRows::keep(const Surface& picture, const std::vector<RowBand>& rows) {
    rows_.clear();
    pixels_.clear();
    width_ = picture.width();
    const size_t width = static_cast<size_t>(width_);
    for (RowBand band : rows) {
        band.top = std::max(band.top, 0);
        band.bottom = std::min(band.bottom, picture.height());
        if (band.top >= band.bottom) continue;
        rows_.push_back(band);
        for (int y = band.top; y < band.bottom; ++y) {
            const uint16_t* row = picture.row(y);
            pixels_.insert(pixels_.end(), row, row + width);
        }
    }
}

void KeptRows::restore(Surface& picture) {
    // Every band was copied before anything was drawn, so overlapping bands
    // hold the same pixels and any order gives the picture back.
    const size_t width = static_cast<size_t>(width_);
    const uint16_t* from = pixels_.data();
    // At another width the stored rows no longer fit, so the bands are dropped and nothing is
    // written.
    if (picture.width() != width_) rows_.clear();
    for (const RowBand& band : rows_) {
        // The source moves on even past rows a shorter picture lacks, which keeps later bands
        // aligned.
        for (int y = band.top; y < band.bottom; ++y, from += width) {
            if (y < picture.height()) std::memcpy(picture.row(y), from, width * sizeof(uint16_t));
        }
    }
    rows_.clear();
    pixels_.clear();
}
