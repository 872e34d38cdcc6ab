/*
 * Works out the size and place of the game's window from plain numbers, without asking the system
 * anything. The frame is taken off the usable desktop first, a size is fitted into the room left,
 * and the framed window is then centred.
 */
#include "platform/video/window_size.h"

#include <algorithm>

namespace {
constexpr int kWidth = 640;
constexpr int kHeight = 480;
// Never smaller than this, whatever a broken desktop size says.
constexpr int kSmallestWidth = 160;
}  // namespace

int largestWindowScale(const PixelRect& usable, const WindowBorders& borders) {
    const int roomW = usable.w - borders.left - borders.right;
    const int roomH = usable.h - borders.top - borders.bottom;
    // Division drops the fraction: a room of 1904 x 1002 gives 2 and 2, so scale 2.
    return std::max(0, std::min(roomW / kWidth, roomH / kHeight));
}

PixelRect windowedPlacement(const PixelRect& usable, const WindowBorders& borders, int scale, ScaleMode mode) {
    const int roomW = usable.w - borders.left - borders.right;
    const int roomH = usable.h - borders.top - borders.bottom;
    const int fits = largestWindowScale(usable, borders);
    const bool largest4by3 =
        scale <= 0 && fits >= 1 &&
        (mode == ScaleMode::Fit || (mode == ScaleMode::Auto && chosenScaleMode(mode, roomW, roomH) == ScaleMode::Fit));
    PixelRect r;
    // A room of 600 x 440 holds no whole multiple: its height allows a width of 586, cut to 584,
    // which makes the height 438.
    if (fits >= 1 && !largest4by3) {
        const int k = scale > 0 ? std::min(scale, fits) : fits;
        r.w = kWidth * k;
        r.h = kHeight * k;
    } else {
        // Keep 4:3 in whole pixels: width a multiple of 4, height three quarters of it.
        const int w = std::max(kSmallestWidth, std::min(roomW, roomH * kWidth / kHeight) / 4 * 4);
        r.w = w;
        r.h = w * kHeight / kWidth;
    }
    // The framed window is centred, then the left border is stepped over to reach the inside.
    r.x = usable.x + (usable.w - (r.w + borders.left + borders.right)) / 2 + borders.left;
    r.y = usable.y + (usable.h - (r.h + borders.top + borders.bottom)) / 2 + borders.top;
    return r;
}

bool fitsInside(const PixelRect& r, const PixelRect& usable) {
    constexpr int kSmallest = 160;
    return r.w >= kSmallest && r.h >= kSmallest * 3 / 4 && r.x >= usable.x && r.y >= usable.y &&
           r.x + r.w <= usable.x + usable.w && r.y + r.h <= usable.y + usable.h;
}
