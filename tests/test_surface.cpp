/*
 * Checks how a Surface draws, shares and clears its 16-bit pixels. The keyed blit, which leaves
 * out source pixels of the key colour, is compared with a plain pixel loop: both start from the
 * same screen and must end with the same rows. Pictures come from the game's data or from a
 * generator with a fixed seed, so a failure can be repeated. The other tests give exact values for
 * new memory, shared pixels and rectangles that a blit must refuse whole instead of clipping.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "data/manifest.h"
#include "platform/video/bmp.h"
#include "platform/video/surface.h"

namespace {

// The keyed blit as the display interface describes it: one pixel at a time.
void referenceBlit(Surface& target, int dx, int dy, const Surface& src, const Rect& r) {
    // Right and bottom are exclusive, and nothing is clipped here, so callers pass only rectangles
    // that fit both surfaces.
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (src.pixel(x, y) != kColorKey) target.setPixel(dx + x - r.left, dy + y - r.top, src.pixel(x, y));
}

void randomFill(Surface& s, std::mt19937& rng) {
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) s.setPixel(x, y, static_cast<uint16_t>(rng()));
}

// Keys scattered with the given density, in runs of random length.
void randomKeys(Surface& s, std::mt19937& rng, double density) {
    // The key is drawn once for a run, not for each pixel. A run has 1 + 0.7 / 0.3, about 3.3,
    // pixels on average and is cut at the end of its row.
    std::bernoulli_distribution keyed(density);
    std::geometric_distribution<int> run(0.3);
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width();) {
            const bool key = keyed(rng);
            for (int n = run(rng) + 1; n > 0 && x < s.width(); --n, ++x) {
                // The lowest bit is set so that a random colour can't turn out to be the pure
                // green key, which has no blue in it.
                s.setPixel(x, y, key ? kColorKey : static_cast<uint16_t>(rng() | 1));
            }
        }
    }
}

bool samePixels(const Surface& a, const Surface& b) {
    for (int y = 0; y < a.height(); ++y)
        if (!std::equal(a.row(y), a.row(y) + a.width(), b.row(y))) return false;
    return true;
}

// Blits random rectangles of the picture to random places, each onto a fresh
// random screen, and compares with the pixel-by-pixel reference.
void expectBlitsMatchReference(const Surface& picture, std::mt19937& rng, int rounds) {
    Surface screen(640, 480);
    randomFill(screen, rng);
    for (int i = 0; i < rounds; ++i) {
        const auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng); };
        const int l = pick(0, picture.width()), t = pick(0, picture.height());
        // The size is capped at the screen's, so from the third round on a rectangle is refused
        // only if it is empty.
        int r = l + pick(0, std::min(picture.width() - l, 640));
        int b = t + pick(0, std::min(picture.height() - t, 480));
        // Round 0 takes the whole picture, which must be refused if it is larger than the screen.
        // Round 1 swaps the corners, so width and height are zero or less.
        const Rect rect = i == 0   ? Rect{0, 0, picture.width(), picture.height()}
                          : i == 1 ? Rect{r, b, l, t}  // inverted or empty
                                   : Rect{l, t, r, b};
        r = rect.right, b = rect.bottom;
        const int w = r - rect.left, h = b - rect.top;
        // For a picture wider than the screen 640 - w is negative, and the distribution needs an
        // upper bound that is not below its lower one, hence the max.
        const int dx = pick(0, std::max(0, 640 - w)), dy = pick(0, std::max(0, 480 - h));
        // The screen is filled only once, and each round draws over what the earlier ones left, so
        // the expected pixels are copied from it just before the blit.
        Surface expected = screen;
        const bool fits = w > 0 && h > 0 && w <= 640 && h <= 480;
        // For a refused blit expected stays a plain copy, so the comparison below also shows that
        // nothing was drawn.
        if (fits) referenceBlit(expected, dx, dy, picture, rect);
        ASSERT_EQ(screen.bltFast(dx, dy, picture, rect, true), fits);
        ASSERT_TRUE(samePixels(screen, expected))
            << "rect " << rect.left << "," << rect.top << "-" << r << "," << b << " at " << dx << "," << dy;
    }
}

TEST(KeyedBlit, MatchesThePixelByPixelBlitOnEveryPictureOfTheGame) {
    std::mt19937 rng(17);
    for (const DataFile& file : kDataFiles) {
        if (file.kind != DataKind::Picture) continue;
        SCOPED_TRACE(file.name);
        Surface picture(file.width, file.height);
        ASSERT_TRUE(loadBmp(std::string(ORQ_DATA_DIR) + "/" + file.name, picture));
        expectBlitsMatchReference(picture, rng, 40);
    }
}

TEST(KeyedBlit, MatchesThePixelByPixelBlitOnRandomKeyPatterns) {
    std::mt19937 rng(5);
    const int sizes[][2] = {{1, 1}, {3, 7}, {17, 5}, {64, 64}, {293, 231}, {640, 480}};
    for (double density : {0.0, 0.05, 0.5, 0.95, 1.0}) {
        for (const auto& size : sizes) {
            SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]) + " keys " + std::to_string(density));
            Surface picture(size[0], size[1]);
            randomKeys(picture, rng, density);
            expectBlitsMatchReference(picture, rng, 12);
        }
    }
}

TEST(KeyedBlit, FollowsChangesToThePicture) {
    // Every way of changing a picture between two blits must show in the second.
    std::mt19937 rng(9);
    Surface picture(40, 30);
    randomKeys(picture, rng, 0.5);
    const std::vector<std::function<void(Surface&)>> changes = {
        [](Surface& s) { s.setPixel(3, 4, kColorKey); },
        [](Surface& s) { s.setPixel(5, 6, 0x1234); },
        [](Surface& s) { s.row(7)[8] = kColorKey; },
        [](Surface& s) { s.fill(0x4321); },
        [](Surface& s) { s.fill(kColorKey); },
        [&](Surface& s) { randomKeys(s, rng, 0.2); },
        [](Surface& s) {
            Surface other(40, 30);
            other.fill(0x0F0F);
            s.bltFast(10, 10, other, {0, 0, 20, 20}, false);
        },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE("change " + std::to_string(i));
        Surface screen(64, 64);
        // The blit before the change matters: if a surface keeps anything worked out from its
        // pixels for keyed drawing, it exists by now and must not outlive the change.
        screen.bltFast(0, 0, picture, {0, 0, 40, 30}, true);
        changes[i](picture);
        screen.fill(0);
        Surface expected = screen;
        expected.fill(0);
        screen.bltFast(0, 0, picture, {0, 0, 40, 30}, true);
        referenceBlit(expected, 0, 0, picture, {0, 0, 40, 30});
        EXPECT_TRUE(samePixels(screen, expected));
    }
}

// New pixels are black however they are had: fresh from the system for a
// large picture, or memory a picture written before has given back.
TEST(SurfacePixels, ANewSurfaceIsBlackWhateverItsMemoryHeldBefore) {
    const std::pair<int, int> sizes[] = {{12, 12}, {640, 480}, {2462, 480}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        for (int round = 0; round < 2; ++round) {
            {
                // These white pixels are given back at the end of the block, before the next
                // surface of the same size asks for memory.
                Surface used(w, h);
                used.fill(0xFFFF);
            }
            Surface fresh(w, h);
            Surface copy = fresh;
            copy.setPixel(0, 0, 0x1234);
            // Counts wrong pixels in both surfaces. At 0, 0 only fresh is tested: it must still be
            // black there, which shows that the write to the copy didn't reach it.
            size_t lit = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) lit += fresh.pixel(x, y) != 0 || (copy.pixel(x, y) != 0 && (x || y));
            EXPECT_EQ(lit, 0u);
        }
    }
}

TEST(SurfacePixels, SharedPixelsSplitOnTheFirstWrite) {
    Surface a(4, 3);
    a.fill(0x1111);
    Surface b(4, 3);
    ASSERT_TRUE(b.sharePixels(a));
    EXPECT_TRUE(b.sharesPixelsWith(a));
    EXPECT_EQ(b.pixel(3, 2), 0x1111);

    // The first write gives b pixels of its own with the old contents carried over, so 1, 0 still
    // reads 0x1111.
    b.setPixel(0, 0, 0x2222);
    EXPECT_FALSE(b.sharesPixelsWith(a));
    EXPECT_EQ(a.pixel(0, 0), 0x1111);
    EXPECT_EQ(b.pixel(1, 0), 0x1111);

    Surface copy = a;  // copies share until one of them is written
    copy.bltFast(0, 0, b, {0, 0, 1, 1}, false);
    EXPECT_EQ(copy.pixel(0, 0), 0x2222);
    EXPECT_EQ(a.pixel(0, 0), 0x1111);

    Surface other(5, 3);
    EXPECT_FALSE(other.sharePixels(a));
}

struct BlitCase {
    const char* name;
    int dx, dy;
    Rect source;
    bool expected;
};

class SurfaceBlit : public ::testing::TestWithParam<BlitCase> {};

TEST_P(SurfaceBlit, DrawsOnlyRectanglesThatFitBothSurfaces) {
    const BlitCase& c = GetParam();
    Surface target(16, 8);
    target.fill(0x1111);
    Surface picture(4, 4);
    picture.fill(0xF800);

    EXPECT_EQ(target.bltFast(c.dx, c.dy, picture, c.source, false), c.expected);

    int painted = 0;
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x) painted += target.pixel(x, y) == 0xF800;
    // An inverted rectangle has a positive product, (1 - 3) * (1 - 3) = 4 for 3, 3, 1, 1, so the
    // area counts only where the blit should succeed.
    const int area = (c.source.right - c.source.left) * (c.source.bottom - c.source.top);
    EXPECT_EQ(painted, c.expected ? area : 0);
}

// The far corner case ends exactly on the 16x8 target's edges, 14 + 2 = 16 and 6 + 2 = 8. The
// cases past them are one pixel over: 13 + 4 = 17 and 5 + 4 = 9.
INSTANTIATE_TEST_SUITE_P(Cases, SurfaceBlit,
                         ::testing::Values(BlitCase{"whole", 0, 0, {0, 0, 4, 4}, true},
                                           BlitCase{"part_at_far_corner", 14, 6, {1, 1, 3, 3}, true},
                                           BlitCase{"empty", 0, 0, {2, 0, 2, 4}, false},
                                           BlitCase{"inverted", 0, 0, {3, 3, 1, 1}, false},
                                           BlitCase{"source_overhangs_right", 0, 0, {1, 0, 5, 4}, false},
                                           BlitCase{"source_negative", 0, 0, {-1, 0, 2, 4}, false},
                                           BlitCase{"past_destination_right", 13, 0, {0, 0, 4, 4}, false},
                                           BlitCase{"past_destination_bottom", 0, 5, {0, 0, 4, 4}, false},
                                           BlitCase{"negative_destination", -1, 0, {0, 0, 4, 4}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SurfaceBlit, KeyedBlitSkipsPureGreenOnly) {
    Surface target(2, 1);
    target.fill(0x1234);
    Surface picture(2, 1);
    picture.setPixel(0, 0, kColorKey);
    picture.setPixel(1, 0, kColorKey + 1);

    ASSERT_TRUE(target.bltFast(0, 0, picture, {0, 0, 2, 1}, true));
    EXPECT_EQ(target.pixel(0, 0), 0x1234);
    EXPECT_EQ(target.pixel(1, 0), kColorKey + 1);

    // Without keying, the key colour is copied like any other.
    ASSERT_TRUE(target.bltFast(0, 0, picture, {0, 0, 2, 1}, false));
    EXPECT_EQ(target.pixel(0, 0), kColorKey);
}

}  // namespace
