// Text rendered with a real font through FreeType, as coverage masks that are then
// painted with fills, outlines and shadows.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

namespace datagen {

struct Mask {
    int width = 0, height = 0;
    std::vector<float> alpha;

    Mask() = default;
    Mask(int w, int h) : width(w), height(h), alpha(static_cast<size_t>(w) * h, 0.0f) {}
    float at(int x, int y) const {
        return x < 0 || y < 0 || x >= width || y >= height ? 0.0f : alpha[static_cast<size_t>(y) * width + x];
    }
    float& ref(int x, int y) { return alpha[static_cast<size_t>(y) * width + x]; }
};

enum class Face { Sans, SansBold, Serif, SerifBold };

// Throws std::runtime_error when the font file cannot be found or read.
class Font {
public:
    Font(Face face, int pixelSize);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // One line of text with `padding` empty pixels around it; the baseline lies at
    // padding + ascent().
    Mask render(const std::string& utf8, int padding = 0) const;
    int ascent() const { return ascent_; }
    int lineHeight() const { return lineHeight_; }
    int measure(const std::string& utf8) const;

private:
    struct Impl;
    Impl* impl_;
    int ascent_ = 0, descent_ = 0, lineHeight_ = 0;
};

// Coverage grown outwards by `radius` pixels, with a soft edge.
Mask dilate(const Mask& mask, float radius);
Mask boxBlur(const Mask& mask, int radius);

struct TextStyle {
    Color top{1, 1, 1};
    Color bottom{0.8f, 0.8f, 0.8f};
    Color outline = rgb(0x0d0b1c);
    float outlineWidth = 2;
    Color shadow = rgb(0x0d0b1c);
    int shadowOffset = 0;  // drop shadow down and right, 0 for none
    float bevel = 0;       // strength of the lit-edge effect, 0 for none
    // Chrome: below `horizon` (a share of the letter height, < 0 for none) the gradient
    // starts again from `lowTop` to `lowBottom`, like a polished surface reflecting.
    float horizon = -1;
    Color lowTop{0.1f, 0.2f, 0.5f};
    Color lowBottom{0.8f, 0.9f, 1.0f};
};

// Paints the mask with its top-left corner at (x, y).
void drawText(Canvas& canvas, const Mask& mask, int x, int y, const TextStyle& style);
// Renders and paints one line centred on `centreX`, with its top at `top`; returns its width.
int drawCentredLine(Canvas& canvas, const Font& font, const std::string& text, int centreX, int top,
                    const TextStyle& style);

}  // namespace datagen
