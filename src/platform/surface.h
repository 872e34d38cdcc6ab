#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The transparent colour of every keyed picture: pure green in RGB565.
constexpr uint16_t kColorKey = 0x07E0;

constexpr uint16_t rgb565(int r, int g, int b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// A 16-bit RGB565 picture in memory: the back buffer and every character's image.
class Surface {
public:
    Surface() = default;
    Surface(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    uint16_t pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    void setPixel(int x, int y, uint16_t colour) { pixels_[static_cast<std::size_t>(y) * width_ + x] = colour; }
    uint16_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const uint16_t* row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }

    void fill(uint16_t colour);

    // Copies srcRect of src to (dx, dy), skipping kColorKey pixels when keyed.
    // There is no clipping: a rectangle that is empty, inverted or does not fit
    // inside both surfaces draws nothing and the call returns false.
    bool bltFast(int dx, int dy, const Surface& src, const Rect& srcRect, bool keyed);

    // Memory surfaces are never lost by the system; tests mark them lost to
    // exercise the repair path.
    bool isLost() const { return lost_; }
    void markLost() { lost_ = true; }
    void restore() { lost_ = false; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint16_t> pixels_;
    bool lost_ = false;
};
