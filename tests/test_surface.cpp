#include <gtest/gtest.h>

#include "platform/surface.h"

namespace {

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
    const int area = (c.source.right - c.source.left) * (c.source.bottom - c.source.top);
    EXPECT_EQ(painted, c.expected ? area : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SurfaceBlit,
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

    ASSERT_TRUE(target.bltFast(0, 0, picture, {0, 0, 2, 1}, false));
    EXPECT_EQ(target.pixel(0, 0), kColorKey);
}

}  // namespace
