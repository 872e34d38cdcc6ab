/*
 * Paints in premultiplied floats and turns the result into 8-bit RGB bytes. Blending and added
 * light both accumulate in the same pixel array, and channels may pass 1 there. Conversion then
 * divides colour by coverage, clamps and dithers it, and writes three bytes per pixel, row by row
 * from y = 0.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace datagen {

Canvas::Canvas(int width, int height) : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}

void Canvas::blend(int x, int y, Color color, float alpha) {
    if (!contains(x, y) || alpha <= 0) return;
    alpha = std::min(alpha, 1.0f);
    Pixel& p = at(x, y);
    float keep = 1 - alpha;
    p.r = color.r * alpha + p.r * keep;
    p.g = color.g * alpha + p.g * keep;
    p.b = color.b * alpha + p.b * keep;
    // Coverage accumulates like colour: 0.5 painted over 0.5 gives 0.75.
    p.a = alpha + p.a * keep;
}

void Canvas::addLight(int x, int y, Color color, float amount) {
    if (!contains(x, y) || amount <= 0) return;
    Pixel& p = at(x, y);
    // Coverage itself stays unchanged, so light on an unpainted pixel adds nothing.
    p.r += color.r * amount * p.a;
    p.g += color.g * amount * p.a;
    p.b += color.b * amount * p.a;
}

void Canvas::fill(Color color) {
    for (Pixel& p : pixels_) p = {color.r, color.g, color.b, 1};
}

namespace {

// 4x4 Bayer thresholds in (-0.5, 0.5).
float bayer(int x, int y) {
    static const int table[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // Yields -0.46875 to 0.46875, under half a level either way.
    return (static_cast<float>(table[y & 3][x & 3]) + 0.5f) / 16.0f - 0.5f;
}

// Quantises 0..1 to `levels` steps with the dither offset, then expands back to 8 bits
// the way 5-6-5 pixels are usually widened, so the value survives a 16-bit round trip.
std::uint8_t quantise(float v, int levels, float dither) {
    int maxLevel = levels - 1;
    int level = static_cast<int>(std::floor(std::clamp(v, 0.0f, 1.0f) * maxLevel + 0.5f + dither));
    level = std::clamp(level, 0, maxLevel);
    int bits = levels == 64 ? 6 : 5;
    // Copying the top bits into the low ones makes full level reach 255: 31 becomes 248 | 7.
    return static_cast<std::uint8_t>((level << (8 - bits)) | (level >> (2 * bits - 8)));
}

bool nearKey(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return r < 16 && g > 240 && b < 16; }

}  // namespace

std::vector<std::uint8_t> toRgb24(const Canvas& canvas, Transparency transparency) {
    std::vector<std::uint8_t> out(static_cast<size_t>(canvas.width()) * canvas.height() * 3);
    size_t i = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x, i += 3) {
            const Pixel& p = canvas.at(x, y);
            // Testing coverage first keeps the later division by p.a at 0.5 or above.
            bool transparent = transparency == Transparency::ColourKey && p.a < 0.5f;
            if (transparent) {
                out[i] = kKeyR;
                out[i + 1] = kKeyG;
                out[i + 2] = kKeyB;
                continue;
            }
            // Opaque pictures are painted fully; keyed edges show the sprite's own colour.
            float a = transparency == Transparency::ColourKey ? p.a : std::max(p.a, 1e-6f);
            float d = bayer(x, y);
            std::uint8_t r = quantise(p.r / a, 32, d);
            std::uint8_t g = quantise(p.g / a, 64, d);
            std::uint8_t b = quantise(p.b / a, 32, d);
            // Tested after quantising, since rounding can itself land on the key. The replacement
            // is already on the grid: levels 4, 56 and 4 widen to 33, 227 and 33.
            if (nearKey(r, g, b)) {
                r = 33;
                g = 227;
                b = 33;
            }
            out[i] = r;
            out[i + 1] = g;
            out[i + 2] = b;
        }
    }
    return out;
}

}  // namespace datagen
