/*
 * Checks how a character's picture is clipped onto the screen surface, which state a copy or an
 * assignment takes over, how damage adds up and how a lost picture comes back from its file. The
 * drawing tests put known pixels into the character's own picture, draw, and read the target
 * surface back. The copying tests build a prototype first and then derive characters that point at
 * the same picture.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "characters/character.h"
#include "headless/bmp_writer.h"
#include "support/temp_dir.h"

namespace {

// A picture whose pixel values tell their source column and row (the high
// bit keeps them clear of the key colour).
void paintCoordinates(Surface& s) {
    // Columns of the 56 by 40 picture stay below 64 and the largest sum, 55 + 64 * 39 = 2551,
    // stays below 0x8000, so no two of its pixels share a value.
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) s.setPixel(x, y, static_cast<uint16_t>(0x8000 | (x + 64 * y)));
}

struct ClipCase {
    const char* name;
    double x, y;
    int screenX, screenY;  // where source (sourceX, sourceY) lands; -1: nothing drawn
    int sourceX, sourceY;
    int drawnWidth, drawnHeight;
};

class CharacterDraw : public ::testing::TestWithParam<ClipCase> {};

TEST_P(CharacterDraw, ClipsOneSidePerAxis) {
    const ClipCase& c = GetParam();
    Surface back(640, 480);
    Character ch(&back, "", "Test", 56, 40);
    paintCoordinates(*ch.imageSurface);
    ch.x = c.x;
    ch.y = c.y;
    ch.Draw();

    int drawn = 0;
    // Painted pixels have the high bit set, so even source (0, 0) counts as 0x8000. Background
    // pixels must be zero for this count to work.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) drawn += back.pixel(x, y) != 0;
    // Returns before the pixel check below, which would otherwise read at column -1.
    if (c.screenX < 0) {
        EXPECT_EQ(drawn, 0);
        return;
    }
    EXPECT_EQ(drawn, c.drawnWidth * c.drawnHeight);
    // The count fixes the size and this one pixel fixes the offset: "left" at x = -20 must show
    // source (20, 0), value 0x8014, at screen (0, 0), with 36 * 40 = 1440 pixels drawn.
    EXPECT_EQ(back.pixel(c.screenX, c.screenY), 0x8000 | (c.sourceX + 64 * c.sourceY));
}

// Fractions are cut toward zero: y = -15.9 hides 15 rows and leaves 25, and x = -0.5 hides no
// column. Rounding down would hide 16 rows and one column instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, CharacterDraw,
    ::testing::Values(ClipCase{"inside", 100, 50, 100, 50, 0, 0, 56, 40}, ClipCase{"left", -20, 0, 0, 0, 20, 0, 36, 40},
                      ClipCase{"right", 600, 0, 600, 0, 0, 0, 40, 40}, ClipCase{"top", 10, -15.9, 10, 0, 0, 15, 56, 25},
                      ClipCase{"bottom", 10, 450, 10, 450, 0, 0, 56, 30},
                      ClipCase{"half_pixel_left", -0.5, 0, 0, 0, 0, 0, 56, 40},
                      ClipCase{"off_right", 640, 0, -1, 0, 0, 0, 0, 0},
                      ClipCase{"off_bottom", 0, 480, -1, 0, 0, 0, 0, 0},
                      ClipCase{"off_left", -56, 0, -1, 0, 0, 0, 0, 0}, ClipCase{"off_top", 0, -40, -1, 0, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CharacterDraw, KeyColourStaysTransparent) {
    Surface back(640, 480);
    // A non-zero background shows that the key pixel was skipped, not written as black.
    back.fill(0x1234);
    Character ch(&back, "", "Test", 2, 1);
    ch.imageSurface->setPixel(0, 0, kColorKey);
    ch.imageSurface->setPixel(1, 0, 0xFFFF);
    ch.Draw();
    EXPECT_EQ(back.pixel(0, 0), 0x1234);
    EXPECT_EQ(back.pixel(1, 0), 0xFFFF);
}

// Position and hit box come along, while hp and contactDamage go back to 1 and explodes and
// appearStep to 0. The hit width of 20 is never set here; it follows from the width given to the
// constructor.
TEST(CharacterCopy, SharesThePictureAndStartsFresh) {
    auto prototype = std::make_unique<Character>(nullptr, "a.bmp", "A", 20, 30);
    prototype->hp = 7;
    prototype->contactDamage = 9;
    prototype->x = 5;
    prototype->hitLeft = 3;
    prototype->explodes = 1;
    prototype->appearStep = 4;
    Character copy(*prototype);
    EXPECT_TRUE(copy.sharesImage());
    EXPECT_FALSE(prototype->sharesImage());
    EXPECT_EQ(copy.imageSurface, prototype->imageSurface);
    EXPECT_EQ(copy.x, 5);
    EXPECT_EQ(copy.hitLeft, 3);
    EXPECT_EQ(copy.hitWidth, 20);
    EXPECT_EQ(copy.hp, 1);
    EXPECT_EQ(copy.contactDamage, 1);
    EXPECT_EQ(copy.explodes, 0);
    EXPECT_EQ(copy.appearStep, 0);
    {
        Character second(copy);  // deleting a copy leaves the picture alone
    }
    // Written after the second copy is gone, so reading 77 through the first copy proves the
    // surface is both shared and still alive.
    prototype->imageSurface->setPixel(0, 0, 77);
    EXPECT_EQ(copy.imageSurface->pixel(0, 0), 77);
}

// Unlike copy construction, assign takes hp over as well, but leaves the target's own appearStep
// and explodes as they were.
TEST(CharacterAssign, CarriesPictureStateButNotFlags) {
    Character prototype(nullptr, "ship.bmp", "Jiki", 100, 53);
    Character from(prototype);
    from.x = 120;
    from.y = 33;
    from.hp = 150;
    from.contactDamage = 1;
    from.hitLeft = 30;
    from.hitHeight = 15;
    Character to(prototype);
    to.appearStep = 6;
    to.explodes = 1;
    to.assign(from);
    EXPECT_EQ(to.x, 120);
    EXPECT_EQ(to.y, 33);
    EXPECT_EQ(to.hp, 150);
    EXPECT_EQ(to.hitLeft, 30);
    EXPECT_EQ(to.hitHeight, 15);
    EXPECT_EQ(to.appearStep, 6);
    EXPECT_EQ(to.explodes, 1);
    EXPECT_TRUE(to.sharesImage());
}

TEST(CharacterDamage, DestroyedAtZeroAndStaysDestroyed) {
    Character c(nullptr, "", "", 1, 1);
    EXPECT_EQ(c.takeDamage(0), 1);
    EXPECT_FALSE(c.isDestroyed());
    EXPECT_EQ(c.takeDamage(1), 0);
    EXPECT_TRUE(c.isDestroyed());
    // Raising hp again does not revive the character: the destroyed state is remembered apart from
    // hp.
    c.hp = 5;
    EXPECT_EQ(c.takeDamage(1), 4);
    EXPECT_TRUE(c.isDestroyed());
}

TEST(CharacterImage, LoadingIntoACopyRefillsTheSharedPictureAndRepairsLoss) {
    TempDir dir;
    const std::filesystem::path path = dir.file("picture.bmp");
    Surface file(4, 4);
    file.fill(rgb565(255, 0, 0));
    ASSERT_TRUE(writeBmp(path.string(), file));

    Character prototype(nullptr, path.string(), "P", 4, 4);
    Character copy(prototype);
    copy.loadImage();
    EXPECT_EQ(prototype.imageSurface->pixel(3, 3), rgb565(255, 0, 0));

    // Blanked first, so that red can only return by reading the file again.
    prototype.imageSurface->fill(0);
    prototype.imageSurface->markLost();
    copy.restoreIfLost();
    EXPECT_FALSE(prototype.imageSurface->isLost());
    EXPECT_EQ(prototype.imageSurface->pixel(0, 0), rgb565(255, 0, 0));
}

}  // namespace
