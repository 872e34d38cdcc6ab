/*
 * Checks where windowedPlacement() puts the window and how large it makes it, over a table of
 * desktops, frames, scales and scale modes. Each case compares the rectangle inside the frame with
 * the expected one, then tests separately that the frame around it stays within the usable area.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "platform/video/window_size.h"

namespace {

struct PlacementCase {
    const char* name;
    PixelRect usable;
    WindowBorders borders;
    int scale;
    PixelRect expected;
    // Rows that leave this out are Integer cases, so a row for Auto or Fit must name its mode.
    ScaleMode mode = ScaleMode::Integer;
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class WindowPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(WindowPlacement, FitsAndCentres) {
    const PlacementCase& c = GetParam();
    const PixelRect r = windowedPlacement(c.usable, c.borders, c.scale, c.mode);
    EXPECT_EQ(r, c.expected) << r.x << "," << r.y << " " << r.w << "x" << r.h;
    // The whole window, frame included, lies inside the usable area.
    EXPECT_GE(r.x - c.borders.left, c.usable.x);
    EXPECT_GE(r.y - c.borders.top, c.usable.y);
    EXPECT_LE(r.x + r.w + c.borders.right, c.usable.x + c.usable.w);
    EXPECT_LE(r.y + r.h + c.borders.bottom, c.usable.y + c.usable.h);
}

constexpr WindowBorders kNoFrame{};
// The top comes first. On 1280x960 a 2x window would need 960 + 32 rows, so 1x is taken; half of
// the 448 rows left over is 224, and the 30 of the title bar make y = 254.
constexpr WindowBorders kTitleBar{30, 2, 2, 2};

// Scale 0 asks for no size. The 4:3 sizes are multiples of 4 by 3: 600x400 holds 133 of them,
// 532x399, at x = (600 - 532) / 2 = 34. In Auto, 1x would fill 62.5% of 768 rows and gives way to
// 1024x768, while 2x fills 89% of 1080 and stays.
INSTANTIATE_TEST_SUITE_P(
    Desktops, WindowPlacement,
    ::testing::Values(
        PlacementCase{"d800x600", {0, 0, 800, 600}, kNoFrame, 0, {80, 60, 640, 480}},
        PlacementCase{"d1280x960_no_frame", {0, 0, 1280, 960}, kNoFrame, 0, {0, 0, 1280, 960}},
        PlacementCase{"d1280x960_title_bar", {0, 0, 1280, 960}, kTitleBar, 0, {320, 254, 640, 480}},
        PlacementCase{"d1920x1080", {0, 0, 1920, 1080}, kNoFrame, 0, {320, 60, 1280, 960}},
        PlacementCase{"d1920x1080_panel", {0, 27, 1920, 1053}, kTitleBar, 0, {320, 87, 1280, 960}},
        PlacementCase{"d1080x1920_portrait", {0, 0, 1080, 1920}, kNoFrame, 0, {220, 720, 640, 480}},
        PlacementCase{"d3840x2160", {0, 0, 3840, 2160}, kNoFrame, 0, {640, 120, 2560, 1920}},
        PlacementCase{"second_monitor", {1920, 0, 1280, 1024}, kNoFrame, 0, {1920, 32, 1280, 960}},
        PlacementCase{"scale_asked", {0, 0, 3840, 2160}, kNoFrame, 2, {1280, 600, 1280, 960}},
        PlacementCase{"scale_too_big_gets_largest", {0, 0, 1920, 1080}, kNoFrame, 5, {320, 60, 1280, 960}},
        PlacementCase{"smaller_than_640x480", {0, 0, 600, 400}, kNoFrame, 0, {34, 0, 532, 399}},
        // Without a size asked for, the scale mode says how large: the whole
        // multiple, or the largest 4:3 size (auto: where 1x would fill less
        // than three quarters of the height).
        PlacementCase{
            "d1366x768_auto_takes_the_4_3_size", {0, 0, 1366, 768}, kNoFrame, 0, {171, 0, 1024, 768}, ScaleMode::Auto},
        PlacementCase{"d1366x768_fit_title_bar", {0, 0, 1366, 768}, kTitleBar, 0, {193, 30, 980, 735}, ScaleMode::Fit},
        PlacementCase{"d1366x768_integer", {0, 0, 1366, 768}, kNoFrame, 0, {363, 144, 640, 480}, ScaleMode::Integer},
        PlacementCase{
            "d1920x1080_auto_stays_whole", {0, 0, 1920, 1080}, kNoFrame, 0, {320, 60, 1280, 960}, ScaleMode::Auto},
        PlacementCase{"scale_asked_in_fit", {0, 0, 1366, 768}, kNoFrame, 1, {363, 144, 640, 480}, ScaleMode::Fit}));

}  // namespace
