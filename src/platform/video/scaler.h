#pragma once
#include <cstdint>

#include "platform/video/pixel_rect.h"
#include "platform/video/surface.h"

// The game's picture, whatever the window's size.
constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;

// How the frame is scaled to the window. Integer: the largest whole scale
// that fits. Fit: the largest size of the frame's shape, sharp (each pixel
// repeated the whole number of times below the scale, then filtered
// linearly to the size), or plain repetition where the scale is within 1 %
// of a whole number. Auto: integer where that fills at least 75 % of the
// window's height, else fit.
enum class ScaleMode { Auto, Integer, Fit };

// What Auto comes to in a window of this height (Integer or Fit).
ScaleMode chosenScaleMode(ScaleMode mode, int windowWidth, int windowHeight, int frameWidth = kFrameWidth,
                          int frameHeight = kFrameHeight);

// Where the 640 x 480 frame lands in a window: the largest whole scale that
// fits, centred with black borders; in a window too small for 1x, the largest
// scale below 1 that fits, keeping the frame's proportions.
PixelRect fitFrame(int windowWidth, int windowHeight, int frameWidth = kFrameWidth, int frameHeight = kFrameHeight);
// The same for a scale mode: Fit takes the largest rectangle of the frame's
// shape; the others are fitFrame.
PixelRect placeFrame(ScaleMode mode, int windowWidth, int windowHeight, int frameWidth = kFrameWidth,
                     int frameHeight = kFrameHeight);
// The whole number of times where repeats each pixel of a frame of that
// size in both directions; 0 when it is no whole multiple.
int wholeFactor(const PixelRect& where, int frameWidth = kFrameWidth, int frameHeight = kFrameHeight);
// Whether a frame drawn at that size is best drawn sharp (scaleFrameSharp)
// rather than by repetition: its scale is not within 1 % of a whole number.
bool wantsSharpScaling(const PixelRect& where, int frameWidth = kFrameWidth);

// A window's pixel memory: 2, 3 or 4 bytes a pixel, each colour channel given
// by its lowest bit (shift) and its width in bits; alphaMask is set in every
// pixel written. The scaler writes RGB565 frames into it.
struct PixelLayout {
    int bytesPerPixel = 4;
    int redShift = 16, redBits = 8;
    int greenShift = 8, greenBits = 8;
    int blueShift = 0, blueBits = 8;
    uint32_t alphaMask = 0;
};

struct PixelTarget {
    uint8_t* pixels = nullptr;
    int pitch = 0;  // bytes from one row to the next
    int width = 0;
    int height = 0;
    PixelLayout layout;
};

// One RGB565 pixel in the target's layout: each channel widened to 8 bits by
// repeating its top bits, then cut to the target's width.
uint32_t convertPixel(uint16_t rgb565, const PixelLayout& layout);

// Draws the whole frame into the rectangle of the target: a straight
// repetition of every pixel when the rectangle is a whole multiple of the
// frame, else the nearest source pixel. Parts of the rectangle outside the
// target are left out; nothing outside the rectangle is touched.
void scaleFrame(const Surface& frame, const PixelTarget& target, const PixelRect& where);
// Sharp bilinear: as if every pixel were repeated floor(scale) times, then
// that picture filtered linearly to the rectangle. Only inside the target.
void scaleFrameSharp(const Surface& frame, const PixelTarget& target, const PixelRect& where);
