/*
 * Keeps a picture's pixels in a store that surfaces can share and copies rectangles between such
 * stores. Changes go through writable, which splits off a private copy while the store is shared
 * and marks the cached runs stale; fill makes its own split, as it needs none of the old pixels. A
 * keyed bltFast has withSpans bring the source's runs of visible pixels up to date, and these stay
 * in the store for the other surfaces sharing it.
 */
#include "platform/video/surface.h"

#include <algorithm>
#include <cstring>

Surface::Surface(int width, int height) : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    pixels_->data = PixelData(static_cast<size_t>(width_) * height_);
}

uint16_t* Surface::writable() {
    // The runs are left out of the copy, since the coming write makes them stale.
    if (pixels_.use_count() > 1) pixels_ = std::make_shared<Pixels>(Pixels{pixels_->data, false, {}, {}});
    pixels_->spansValid = false;
    return pixels_->data.data();
}

const Surface::Pixels& Surface::withSpans() const {
    Pixels& p = *pixels_;
    if (p.spansValid) return p;
    p.spans.clear();
    // The extra last entry closes the last row, so row y's runs lie between rowSpans[y] and
    // rowSpans[y + 1].
    p.rowSpans.assign(static_cast<size_t>(height_) + 1, 0);
    for (int y = 0; y < height_; ++y) {
        p.rowSpans[y] = static_cast<uint32_t>(p.spans.size());
        const uint16_t* from = row(y);
        int x = 0;
        while (x < width_) {
            while (x < width_ && from[x] == kColorKey) ++x;
            const int begin = x;
            while (x < width_ && from[x] != kColorKey) ++x;
            // With K for the key, the row K A A K B K gives {1, 3} and {4, 5}.
            if (x > begin) p.spans.push_back({begin, x});
        }
    }
    p.rowSpans[height_] = static_cast<uint32_t>(p.spans.size());
    p.spansValid = true;
    return p;
}

void Surface::fill(uint16_t colour) {
    if (pixels_.use_count() > 1) {
        pixels_ = std::make_shared<Pixels>();
        pixels_->data.assign(static_cast<size_t>(width_) * height_, colour);
        return;
    }
    std::fill(pixels_->data.begin(), pixels_->data.end(), colour);
    pixels_->spansValid = false;
}

bool Surface::sharePixels(const Surface& other) {
    if (other.width_ != width_ || other.height_ != height_) return false;
    pixels_ = other.pixels_;
    return true;
}

bool Surface::bltFast(int dx, int dy, const Surface& src, const Rect& r, bool keyed) {
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return false;
    if (r.left < 0 || r.top < 0 || r.right > src.width_ || r.bottom > src.height_) return false;
    if (dx < 0 || dy < 0 || dx + w > width_ || dy + h > height_) return false;
    // Held for the whole copy: drawing a surface onto itself must not free
    // the pixels being read.
    const std::shared_ptr<Pixels> source = src.pixels_;
    const size_t srcWidth = static_cast<size_t>(src.width_);
    // This must come before writable, which may give this surface a new store when src is this
    // surface; the loop reads the runs in source.
    if (keyed) src.withSpans();
    uint16_t* const target = writable();
    for (int j = 0; j < h; ++j) {
        const uint16_t* from = source->data.data() + (r.top + j) * srcWidth;
        uint16_t* to = target + static_cast<size_t>(dy + j) * width_ + dx;
        if (!keyed) {
            std::memmove(to, from + r.left, static_cast<size_t>(w) * sizeof(uint16_t));
            continue;
        }
        const Span* span = source->spans.data() + source->rowSpans[r.top + j];
        const Span* const end = source->spans.data() + source->rowSpans[r.top + j + 1];
        for (; span != end && span->begin < r.right; ++span) {
            // A run 2 to 10 under a rectangle from 4 to 8 is cut to 4 to 8; one wholly left of the
            // rectangle ends up with b >= e.
            const int b = std::max(span->begin, r.left);
            const int e = std::min(span->end, r.right);
            if (b < e) std::memmove(to + (b - r.left), from + b, static_cast<size_t>(e - b) * sizeof(uint16_t));
        }
    }
    return true;
}
