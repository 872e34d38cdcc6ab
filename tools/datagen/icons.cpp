/*
 * Paints the ship at each icon size and saves the results as PNG files. writeIcons walks the size
 * list and makes each folder before writing into it; paintIcon draws on a fresh canvas and
 * converts its float pixels to bytes.
 */
#include "icons.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "painter.h"
#include "pictures.h"
#include "png_writer.h"

namespace datagen {

namespace {

// The ship's drawing spans 100 x 53 units; its middle sits at (50, 28).
constexpr float kShipWidth = 100;
constexpr Vec2 kShipMiddle{50, 28};
// The ship leaves a thin margin at the sides of the square.
constexpr float kFill = 0.96f;

std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

const std::vector<int>& iconSizes() {
    static const std::vector<int> sizes = {32, 48, 64, 128, 256};
    return sizes;
}

std::vector<std::uint8_t> paintIcon(int size) {
    Canvas canvas(size, size);
    // At size 256 this is 2.4576 pixels a unit, making the ship 245.76 pixels wide.
    const float scale = static_cast<float>(size) * kFill / kShipWidth;
    const float half = static_cast<float>(size) / 2;
    // The offset puts the scaled ship's middle on the canvas centre: at size 256, x is 128 -
    // 122.88 = 5.12.
    Painter painter(canvas, scale, {half - kShipMiddle.x * scale, half - kShipMiddle.y * scale});
    drawShip(painter);

    std::vector<std::uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    size_t i = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x, i += 4) {
            const Pixel& p = canvas.at(x, y);
            // Skipping also avoids dividing by zero alpha below; the buffer started as zeros.
            if (p.a <= 0) continue;  // stays fully transparent
            // Dividing by alpha turns the premultiplied colour into the straight colour the caller
            // expects.
            rgba[i] = toByte(p.r / p.a);
            rgba[i + 1] = toByte(p.g / p.a);
            rgba[i + 2] = toByte(p.b / p.a);
            rgba[i + 3] = toByte(p.a);
        }
    }
    return rgba;
}

void writeIcons(const std::string& directory) {
    for (int size : iconSizes()) {
        const std::string folder = directory + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        std::filesystem::create_directories(folder);
        writePng(folder + "/orq.png", size, size, paintIcon(size));
    }
}

}  // namespace datagen
