#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/text/hud_text.h"

namespace {

Surface randomScreen(uint32_t seed) {
    std::mt19937 rng(seed);
    Surface s(640, 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) s.setPixel(x, y, static_cast<uint16_t>(rng()));
    return s;
}

bool samePixels(const Surface& a, const Surface& b) {
    for (int y = 0; y < a.height(); ++y)
        if (!std::equal(a.row(y), a.row(y) + a.width(), b.row(y))) return false;
    return true;
}

// The head-up display keeps each string's layout between frames: whatever it
// drew before, the next draw must look as if the text were new.
TEST(HudText, ReusedLayoutsDrawAsFreshOnes) {
    struct Draw {
        int x, y;
        std::string text;
    };
    const std::vector<Draw> frames = {
        {50, 20, "120 Mile"}, {200, 20, "HP:200"},      {50, 20, "130 Mile"}, {200, 20, "HP:200"}, {50, 20, "130 Mile"},
        {200, 20, "HP:19"},   {50, 20, "1000000 Mile"}, {630, 470, "HP:7"},   {-5, -3, "0 Mile"},  {50, 20, "120 Mile"},
    };
    HudText reused;
    Surface drawn = randomScreen(1);
    for (size_t i = 0; i < frames.size(); ++i) {
        const Draw& d = frames[i];
        SCOPED_TRACE(d.text);
        const Surface background = randomScreen(static_cast<uint32_t>(i) + 2);
        Surface expected = background;
        drawn = expected;
        HudText fresh;
        fresh.draw(expected, d.x, d.y, d.text, 255, 255, 0);
        reused.draw(drawn, d.x, d.y, d.text, 255, 255, 0);
        // Every text here shows at least in part.
        EXPECT_FALSE(samePixels(expected, background)) << "nothing was drawn";
        EXPECT_TRUE(samePixels(drawn, expected));
    }
    // Another colour over the same layout.
    const Surface background = randomScreen(99);
    Surface expected = background;
    drawn = expected;
    HudText fresh;
    fresh.draw(expected, 50, 20, "120 Mile", 10, 200, 90);
    reused.draw(drawn, 50, 20, "120 Mile", 10, 200, 90);
    EXPECT_FALSE(samePixels(expected, background)) << "nothing was drawn";
    EXPECT_TRUE(samePixels(drawn, expected));
}

// The head-up display and the notes over it share one font, each in its own
// colour; a text made after every other is gone opens the font afresh.
TEST(HudText, TextsSharingTheFontKeepTheirOwnColours) {
    const Surface background = randomScreen(7);
    Surface yellowAlone = background, whiteAlone = background;
    {
        HudText alone;
        alone.draw(yellowAlone, 50, 20, "HP:120", 255, 255, 0);
    }
    {
        HudText alone;
        alone.draw(whiteAlone, 50, 20, "HP:120", 255, 255, 255);
    }
    ASSERT_FALSE(samePixels(yellowAlone, background)) << "nothing was drawn";
    HudText hud, notes;
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        Surface yellow = background, white = background;
        hud.draw(yellow, 50, 20, "HP:120", 255, 255, 0);
        notes.draw(white, 50, 20, "HP:120", 255, 255, 255);
        EXPECT_TRUE(samePixels(yellow, yellowAlone));
        EXPECT_TRUE(samePixels(white, whiteAlone));
        EXPECT_FALSE(samePixels(yellow, white));
    }
}

}  // namespace
