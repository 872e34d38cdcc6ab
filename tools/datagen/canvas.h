// A picture being painted: premultiplied RGBA floats, one entry per pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "color.h"

namespace datagen {

struct Pixel {
    float r = 0, g = 0, b = 0, a = 0;  // premultiplied by a
};

class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    Pixel& at(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    const Pixel& at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

    // Source-over blend of `color` with coverage `alpha` (0..1).
    void blend(int x, int y, Color color, float alpha);
    // Adds light, scaled by what is already there so nothing grows outside painted pixels.
    void addLight(int x, int y, Color color, float amount);
    void fill(Color color);

private:
    int width_, height_;
    std::vector<Pixel> pixels_;
};

// How the final 24-bit picture treats uncovered pixels.
enum class Transparency { Opaque, ColourKey };

// The colour key of the game: pure green.
constexpr std::uint8_t kKeyR = 0, kKeyG = 255, kKeyB = 0;

// Converts to bottom-up-agnostic 8-bit RGB rows (top row first). Colours are dithered onto
// the 5-6-5 grid the game displays, so the 16-bit screen shows no banding and no visible
// pixel can collapse onto the key.
std::vector<std::uint8_t> toRgb24(const Canvas& canvas, Transparency transparency);

}  // namespace datagen
