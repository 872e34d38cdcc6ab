// "Share as a link" on the desktop: the link to the published page goes on
// the window system's clipboard, and the note says how long it is.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/replay_sharing.h"
#include "platform/input/input.h"
#include "platform/video/clipboard.h"
#include "platform/video/sdl_video.h"
#include "replay/replay_link.h"

// Last: it brings Xlib, whose macros would clash with the headers above.
#include "support/virtual_display.h"

namespace {

TEST(ReplaySharing, TheDesktopCopiesTheLinkToThePublishedPage) {
    std::string text = "ORQ replay\nformat 3\n";
    for (int i = 0; i < 200; ++i) text += "k " + std::to_string(i % 7 + 1) + (i % 3 ? " x\n" : " up+ z\n");
    // No window yet: nothing to copy to, and the note says so.
    EXPECT_NE(shareReplayLinkTo("https://example.org/orq/", text).find("could not be copied"), std::string::npos);

    test_display::VirtualDisplay display;
    ASSERT_TRUE(display.x) << "no virtual display: is Xvfb installed (scripts/setup.sh test)?";
    setenv("DISPLAY", display.name.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    LatchedInput input;
    WindowOptions options;
    options.fullscreen = false;
    auto video = SdlVideo::open(input, options);
    ASSERT_NE(video, nullptr);

    const std::string note = shareReplayLinkTo("https://example.org/orq/index.html", text);
    const std::string link = clipboardText();
    ASSERT_EQ(link.rfind("https://example.org/orq/index.html#replay=", 0), 0u) << link.substr(0, 60);
    EXPECT_EQ(note, "Link copied to the clipboard (" + std::to_string(link.size()) + " characters).");
    std::string back, error;
    ASSERT_TRUE(replayTextFromLink(link, back, error)) << error;
    EXPECT_EQ(back, text);

    // Too long for a link: nothing is copied over what was there.
    std::string noise(60000, '\0');
    uint32_t seed = 9;
    for (char& c : noise) c = static_cast<char>((seed = seed * 1664525u + 1013904223u) >> 24);
    EXPECT_NE(shareReplayLinkTo("https://example.org/orq/", noise).find("Too long to share as a link"),
              std::string::npos);
    EXPECT_EQ(clipboardText(), link);
}

}  // namespace
