// Without a GPU the frame reaches the screen either scaled by the X server or
// by our scaler in the window's own memory: both must put exactly the
// scaler's pixels on the screen, borders black, whatever way drew before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/video/scaler.h"
#include "platform/video/sdl_video.h"

namespace {

// Frames shown, with the window's events taken between them as the game does.
void showFrames(SdlVideo& video, int frames) {
    for (int i = 0; i < frames; ++i) {
        while (video.nextEvent() != WindowEvent::None) {}
        video.present();
    }
}

}  // namespace

// Last: it brings Xlib, whose macros would clash with the headers above.
#include "support/virtual_display.h"

namespace {

using namespace std::chrono_literals;
using test_display::VirtualDisplay;
using test_display::waitFor;

struct ShowCase {
    const char* name;
    int screenWidth;
    int screenHeight;
    std::vector<ScaleMode> modes;  // each shown for a few frames, in turn
    bool serverScales;             // whether the last is a whole scale, which the server can draw
};

void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

// Neighbours differ, and every channel's bits are used.
void drawPattern(Surface& frame) {
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            frame.setPixel(x, y, static_cast<uint16_t>(x * 37 + y * 101 + x * y % 7));
}

// The screen our scaler makes of the frame, as 0xRRGGBB.
std::vector<uint32_t> expectedScreen(const Surface& frame, const ShowCase& c) {
    std::vector<uint32_t> pixels(static_cast<size_t>(c.screenWidth) * c.screenHeight, 0);
    const PixelTarget target{reinterpret_cast<uint8_t*>(pixels.data()), c.screenWidth * 4, c.screenWidth,
                             c.screenHeight, PixelLayout{}};
    const PixelRect where = placeFrame(c.modes.back(), c.screenWidth, c.screenHeight);
    if (wantsSharpScaling(where)) {
        scaleFrameSharp(frame, target, where);
    } else {
        scaleFrame(frame, target, where);
    }
    return pixels;
}

size_t differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size()) return std::max(a.size(), b.size());
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

class NoGpuWays : public ::testing::TestWithParam<ShowCase> {};

TEST_P(NoGpuWays, ShowTheScalersPixels) {
    const ShowCase& c = GetParam();
    VirtualDisplay display(c.screenWidth, c.screenHeight);
    ASSERT_TRUE(display.x) << "no virtual display: is Xvfb installed (scripts/setup.sh test)?";
    setenv("DISPLAY", display.name.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (const char* way : {"xrender", "surface"}) {
        SCOPED_TRACE(way);
        setenv("ORQ_PRESENT", way, 1);
        LatchedInput input;
        WindowOptions options;
        options.scaleMode = c.modes.front();
        auto video = SdlVideo::open(input, options);
        ASSERT_NE(video, nullptr);
        drawPattern(video->backBuffer());
        const std::vector<uint32_t> expected = expectedScreen(video->backBuffer(), c);
        for (ScaleMode mode : c.modes) {
            video->setScaleMode(mode);
            showFrames(*video, 3);
        }
        const bool byServer = std::string(way) == "xrender" && c.serverScales;
        EXPECT_EQ(video->presentPath(), byServer ? "xrender" : "surface");
        // The server draws what it was sent in its own time.
        std::vector<uint32_t> shot;
        EXPECT_TRUE(waitFor(5s,
                            [&] {
                                shot = display.screenshot();
                                return shot == expected;
                            }))
            << differing(shot, expected) << " pixels differ from the scaler's";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, NoGpuWays,
    ::testing::Values(ShowCase{"one_to_one", 640, 480, {ScaleMode::Auto}, true},
                      ShowCase{"twice", 1280, 960, {ScaleMode::Auto}, true},
                      ShowCase{"twice_with_borders", 1920, 1080, {ScaleMode::Auto}, true},
                      ShowCase{"sharp_fit", 1000, 700, {ScaleMode::Fit}, false},
                      ShowCase{"whole_after_fit", 1000, 700, {ScaleMode::Fit, ScaleMode::Integer}, true},
                      ShowCase{"fit_after_whole", 1000, 700, {ScaleMode::Integer, ScaleMode::Fit}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
