/*
 * Checks where the game's picture is placed in a window and how it is converted to the window's
 * pixel format. The placing functions are compared with tables of worked sizes. The scaler is
 * compared, pixel by pixel, with a slow calculation of its own here, for every layout in kLayouts
 * and with filler around the picture to show stray writes. Sharp scaling is judged on a tiny
 * chequer, by which pixels stay pure and which become blends.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/video/scaler.h"

namespace {

struct FitCase {
    int windowWidth, windowHeight;
    PixelRect expected;
};

// From 640x480 up, the largest whole factor that fits both sides is taken and the spare pixels are
// halved, rounding down: 1279x959 stays at factor 1, placed at 639/2 = 319 and 479/2 = 239. Below
// that the tighter side decides: 640x100 gives a width of 640*100/480 = 133. At 1x1 the height
// would round to 0 and must still be 1, while a window without width gets an empty rectangle.
TEST(FitFrame, WholeScalesCentredAndFractionalBelowOne) {
    const FitCase cases[] = {
        {640, 480, {0, 0, 640, 480}},
        {1280, 960, {0, 0, 1280, 960}},
        {1920, 1080, {320, 60, 1280, 960}},
        {1921, 1441, {0, 0, 1920, 1440}},
        {1279, 959, {319, 239, 640, 480}},
        {2560, 1440, {320, 0, 1920, 1440}},
        {800, 600, {80, 60, 640, 480}},
        {639, 480, {0, 0, 639, 479}},
        {320, 480, {0, 120, 320, 240}},
        {640, 100, {253, 0, 133, 100}},
        {1, 1, {0, 0, 1, 1}},
        {0, 480, {0, 0, 0, 0}},
    };
    for (const FitCase& c : cases) {
        const PixelRect r = fitFrame(c.windowWidth, c.windowHeight);
        SCOPED_TRACE(std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight));
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.w, c.expected.w);
        EXPECT_EQ(r.h, c.expected.h);
    }
}

struct Layout {
    const char* name;
    PixelLayout layout;
};

// Each row holds the bytes per pixel, then shift and width for red, green and blue, then the alpha
// bits set in every pixel. Only xrgb1555 has fewer green bits than the frame's 6.
const Layout kLayouts[] = {
    {"xrgb8888", {4, 16, 8, 8, 8, 0, 8, 0}},
    {"argb8888", {4, 16, 8, 8, 8, 0, 8, 0xFF000000u}},
    {"abgr8888", {4, 0, 8, 8, 8, 16, 8, 0xFF000000u}},
    {"rgba8888", {4, 24, 8, 16, 8, 8, 8, 0xFFu}},
    {"rgb565", {2, 11, 5, 5, 6, 0, 5, 0}},
    {"xrgb1555", {2, 10, 5, 5, 5, 0, 5, 0}},
    {"rgb24", {3, 16, 8, 8, 8, 0, 8, 0}},
};

// The conversion spelled out for one channel.
uint32_t channel(uint32_t value, int bits, int widthInFile) {
    // The top bits are repeated below, so that full stays full: 5-bit 31 becomes 248 | 7 = 255.
    // The second shift needs at least 4 bits, or it would be negative.
    const uint32_t eight = (value << (8 - bits)) | (value >> (2 * bits - 8));
    return eight >> (8 - widthInFile);
}

uint32_t expectedPixel(uint16_t p, const PixelLayout& l) {
    return (channel(p >> 11, 5, l.redBits) << l.redShift) | (channel((p >> 5) & 63, 6, l.greenBits) << l.greenShift) |
           (channel(p & 31, 5, l.blueBits) << l.blueShift) | l.alphaMask;
}

uint32_t readPixel(const std::vector<uint8_t>& memory, int pitch, int x, int y, int bytes) {
    uint32_t v = 0;
    // Copied by bytes because a 3-byte pixel cannot be read as an aligned whole. On a
    // little-endian machine they fill the low end of v, and the rest keeps its 0.
    std::memcpy(&v, memory.data() + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * bytes, bytes);
    return v;
}

// Scales a random frame into a window of the given size and checks every
// pixel of the window: the nearest source pixel inside the frame's rectangle,
// the untouched filler outside it.
void expectScaledLikeReference(int frameWidth, int frameHeight, int windowWidth, int windowHeight,
                               const PixelRect& where) {
    // Seeded by the window size, so a failure comes back with the same picture on the next run.
    std::mt19937 rng(static_cast<uint32_t>(windowWidth * 7919 + windowHeight));
    Surface frame(frameWidth, frameHeight);
    for (int y = 0; y < frameHeight; ++y)
        for (int x = 0; x < frameWidth; ++x) frame.setPixel(x, y, static_cast<uint16_t>(rng()));
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(l.name);
        const int bytes = l.layout.bytesPerPixel;
        const int pitch = windowWidth * bytes + 12;  // rows padded, as window surfaces may be
        std::vector<uint8_t> memory(static_cast<size_t>(pitch) * windowHeight, 0xA5);
        scaleFrame(frame, PixelTarget{memory.data(), pitch, windowWidth, windowHeight, l.layout}, where);
        // The filler as one pixel of this layout reads: 0xA5A5 for 2 bytes, 0xA5A5A5 for 3.
        const uint32_t filler = readPixel(std::vector<uint8_t>(4, 0xA5), 0, 0, 0, bytes);
        int wrong = 0;
        // Five wrong pixels end the comparison for this layout; a wholly wrong picture would
        // otherwise report every pixel.
        for (int y = 0; y < windowHeight && wrong < 5; ++y) {
            for (int x = 0; x < windowWidth && wrong < 5; ++x) {
                const bool inside = x >= where.x && x < where.x + where.w && y >= where.y && y < where.y + where.h;
                uint32_t expected = filler;
                if (inside) {
                    // Rounds down to the source column. With where.x at -10, a width of 74 and a
                    // frame 37 wide, window column 0 shows source column 10*37/74 = 5.
                    const int sx = static_cast<int>(static_cast<int64_t>(x - where.x) * frameWidth / where.w);
                    const int sy = static_cast<int>(static_cast<int64_t>(y - where.y) * frameHeight / where.h);
                    expected = expectedPixel(frame.pixel(sx, sy), l.layout);
                    // Four-byte pixels are left out because shifting 1u by 32 is undefined.
                    if (bytes < 4) expected &= (1u << (8 * bytes)) - 1;
                }
                const uint32_t got = readPixel(memory, pitch, x, y, bytes);
                if (got != expected) {
                    ++wrong;
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << got << " instead of " << expected;
                }
            }
        }
        for (int y = 0; y < windowHeight; ++y) {  // the padding past each row stays untouched
            const uint8_t* pad =
                memory.data() + static_cast<size_t>(y) * pitch + static_cast<size_t>(windowWidth) * bytes;
            // A failure here returns from the helper, so the layouts after this one are not
            // checked for that size.
            ASSERT_EQ(std::count(pad, pad + 12, 0xA5), 12) << "row " << y;
        }
    }
}

TEST(Scaler, EveryWholeFactorMatchesTheReference) {
    for (int factor = 1; factor <= 5; ++factor) {
        SCOPED_TRACE("factor " + std::to_string(factor));
        // A small frame keeps the check quick; odd sizes catch row and column slips.
        const int w = 37, h = 23;
        // Leaves filler one column wide on the left, two on the right and two rows on top; the
        // last row of the picture is the last of the window.
        expectScaledLikeReference(w, h, w * factor + 3, h * factor + 2, {1, 2, w * factor, h * factor});
    }
}

TEST(Scaler, TheGamesFrameInOddWindowSizes) {
    const int sizes[][2] = {{640, 480}, {1920, 1080}, {1281, 963}, {639, 479}, {333, 201}, {1, 1}, {701, 1033}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        expectScaledLikeReference(640, 480, size[0], size[1], fitFrame(size[0], size[1]));
    }
}

TEST(Scaler, ARectangleReachingPastTheWindowIsCut) {
    // Twice the frame, from -10,-5 to 64,41, so all four sides are cut. The next one starts inside
    // the window and loses only its right and bottom.
    expectScaledLikeReference(37, 23, 60, 40, {-10, -5, 74, 46});
    expectScaledLikeReference(37, 23, 60, 40, {30, 20, 74, 46});
}

}  // namespace

namespace {

// mode is what is asked for and chosen what it comes to, which in the table is Integer or Fit,
// never Auto. sharp follows from the rectangle alone.
struct ChoiceCase {
    const char* screen;
    int width, height;
    ScaleMode mode, chosen;
    PixelRect where;
    bool sharp;
};

// Auto takes whole scales where they fill at least 75 % of the height; fit
// is sharp except within 1 % of a whole scale.
TEST(ScaleChoice, AutoIntegerOrFitByTheScreen) {
    // The pairs close to a limit: 480 of 640 lines is exactly 75 % and keeps the whole scale, 480
    // of 641 is 74.9 % and does not. 1292/640 is 0.9 % above 2 and stays unsharp, 1300/640 is 1.6
    // % above and is sharp.
    const ChoiceCase cases[] = {
        {"laptop_1366x768", 1366, 768, ScaleMode::Auto, ScaleMode::Fit, {171, 0, 1024, 768}, true},
        {"full_hd", 1920, 1080, ScaleMode::Auto, ScaleMode::Integer, {320, 60, 1280, 960}, false},
        {"wuxga_1920x1200", 1920, 1200, ScaleMode::Auto, ScaleMode::Integer, {320, 120, 1280, 960}, false},
        {"hd_1280x720", 1280, 720, ScaleMode::Auto, ScaleMode::Fit, {160, 0, 960, 720}, true},
        {"exactly_75_percent", 853, 640, ScaleMode::Auto, ScaleMode::Integer, {106, 80, 640, 480}, false},
        {"just_below_75", 853, 641, ScaleMode::Auto, ScaleMode::Fit, {0, 1, 853, 639}, true},
        {"qhd_2560x1440", 2560, 1440, ScaleMode::Auto, ScaleMode::Integer, {320, 0, 1920, 1440}, false},
        {"window_640x480", 640, 480, ScaleMode::Auto, ScaleMode::Integer, {0, 0, 640, 480}, false},
        {"integer_asked", 1366, 768, ScaleMode::Integer, ScaleMode::Integer, {363, 144, 640, 480}, false},
        {"fit_asked", 1920, 1080, ScaleMode::Fit, ScaleMode::Fit, {240, 0, 1440, 1080}, true},
        {"fit_near_whole", 1292, 969, ScaleMode::Fit, ScaleMode::Fit, {0, 0, 1292, 969}, false},
        {"fit_just_past_1_percent", 1300, 975, ScaleMode::Fit, ScaleMode::Fit, {0, 0, 1300, 975}, true},
        {"below_1x", 600, 400, ScaleMode::Auto, ScaleMode::Fit, {33, 0, 533, 400}, true},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.screen);
        EXPECT_EQ(chosenScaleMode(c.mode, c.width, c.height), c.chosen);
        const PixelRect r = placeFrame(c.mode, c.width, c.height);
        EXPECT_EQ((std::vector<int>{r.x, r.y, r.w, r.h}),
                  (std::vector<int>{c.where.x, c.where.y, c.where.w, c.where.h}));
        EXPECT_EQ(wantsSharpScaling(r), c.sharp);
    }
}

// Sharp scaling of a chequer of 1-pixel squares at 2.5x: as if each pixel
// were doubled and the doubled picture filtered, so the middle of every
// pixel keeps its own colour and only the seams between are blends. At a
// whole scale nothing is blended at all.
uint32_t kindOf(uint32_t p) { return p == 0 ? 0 : p == 0xFFFFFF ? 1 : 2; }

std::vector<uint32_t> sharpChequer(int size) {
    Surface frame(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) frame.setPixel(x, y, (x + y) % 2 ? 0xFFFF : 0x0000);
    // kindOf wants white as exactly 0xFFFFFF, with the top byte clear, so a pixel still holding
    // 0xDEADBEEF was never written.
    std::vector<uint32_t> pixels(static_cast<size_t>(size * size), 0xDEADBEEF);
    const PixelTarget target{reinterpret_cast<uint8_t*>(pixels.data()), 4 * size, size, size, PixelLayout{}};
    scaleFrameSharp(frame, target, PixelRect{0, 0, size, size});
    return pixels;
}

TEST(SharpScaling, KeepsEachPixelsMiddleAndBlendsOnlyTheSeams) {
    const std::vector<uint32_t> p = sharpChequer(10);
    // Row 0 lies inside the first row of source pixels: black, white, black, white.
    std::vector<uint32_t> row;
    for (int x = 0; x < 10; ++x) row.push_back(kindOf(p[x]));
    // Pixel centres, in source pixels, lie at (x + 0.5) / 2.5. Pixel 2 is at 1.0, right on a seam,
    // and blends; pixel 3, at 1.4, stays white; pixels 4 and 5, at 1.8 and 2.2, are both close
    // enough to the seam at 2 to blend.
    EXPECT_EQ(row, (std::vector<uint32_t>{0, 0, 2, 1, 2, 2, 0, 2, 1, 1}));
    for (uint32_t v : p) EXPECT_NE(v, 0xDEADBEEFu);

    for (uint32_t v : sharpChequer(8)) EXPECT_NE(kindOf(v), 2u) << "a whole scale has no blends";
}

}  // namespace
