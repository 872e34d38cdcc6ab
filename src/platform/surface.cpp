/*
 * Holds a picture as one block of pixels, zero at first, and copies rectangles between pictures
 * only when they fit whole.
 */
#include "platform/surface.h"

#include <algorithm>

// The clamped members size the buffer, so they must stay declared before pixels_.
Surface::Surface(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_, 0) {}

void Surface::fill(uint16_t colour) { std::fill(pixels_.begin(), pixels_.end(), colour); }

bool Surface::bltFast(int dx, int dy, const Surface& src, const Rect& r, bool keyed) {
    // Right and bottom are exclusive: left 10 and right 42 give 32 columns, 10 to 41.
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return false;
    if (r.left < 0 || r.top < 0 || r.right > src.width_ || r.bottom > src.height_) return false;
    if (dx < 0 || dy < 0 || dx + w > width_ || dy + h > height_) return false;
    for (int j = 0; j < h; ++j) {
        const uint16_t* from = src.row(r.top + j) + r.left;
        uint16_t* to = row(dy + j) + dx;
        if (!keyed) {
            std::copy(from, from + w, to);
            continue;
        }
        for (int i = 0; i < w; ++i) {
            if (from[i] != kColorKey) to[i] = from[i];
        }
    }
    return true;
}
