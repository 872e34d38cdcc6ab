// The X server dies under the game: the play so far is kept as a replay, and
// the game exits 1 with a line that says what happened.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "replay/replay_file.h"
#include "support/temp_dir.h"

// Last: it brings Xlib, whose macros would clash with the headers above.
#include "support/virtual_display.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using test_display::Child;
using test_display::VirtualDisplay;
using test_display::waitFor;

TEST(DisplayLost, TheGameKeepsThePlayAndExits1) {
    VirtualDisplay display;
    ASSERT_TRUE(display.x) << "no virtual display: is Xvfb installed (scripts/setup.sh test)?";
    TempDir home;
    const std::string said = home.file("stderr.txt");
    const std::string game = ORQ_GAME;
    Child orq({"/bin/sh", "-c", "exec \"$0\" --windowed 2>\"$1\"", game, said}, ORQ_DATA_DIR,
              {{"DISPLAY", display.name},
               {"SDL_AUDIODRIVER", "dummy"},
               {"HOME", home.path.string()},
               {"XDG_CACHE_HOME", (home.path / "cache").string()},
               {"XDG_CONFIG_HOME", (home.path / "config").string()},
               {"XDG_DATA_HOME", (home.path / "data").string()},
               {"ASAN_OPTIONS", "detect_leaks=0"}});
    ASSERT_TRUE(waitFor(20s, [&] {
        if (!display.gameWindow()) return false;
        const std::vector<uint32_t> shot = display.screenshot();
        return std::set<uint32_t>(shot.begin(), shot.end()).size() >= 200;
    }));
    display.press("Return");  // a stage: a play to keep
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(orq.running());

    // Our own connection goes first: Xlib would end this test on its loss too.
    XCloseDisplay(display.x);
    display.x = nullptr;
    // Ended by a signal, as a crashed or stopped server ends; SIGTERM lets it
    // remove its socket and lock file, so the machine is left as it was.
    kill(display.server->pid(), SIGTERM);
    EXPECT_TRUE(display.server->exitCode(10s));
    EXPECT_EQ(orq.exitCode(20s), 1);

    const std::string text = readWholeFile(said);
    EXPECT_NE(text.find("the play so far is kept as a replay"), std::string::npos) << text;
    EXPECT_NE(text.find("the connection to the X display is lost"), std::string::npos) << text;
    const fs::path replays = home.path / "data" / "orq" / "replays";
    std::vector<std::string> kept;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(replays, ec)) kept.push_back(readWholeFile(entry.path()));
    ASSERT_EQ(kept.size(), 1u) << "no replay of the play: " << ec.message() << "\n" << text;
    Replay replay;
    std::string why;
    EXPECT_TRUE(parseReplay(kept[0], replay, why)) << why;
    EXPECT_GT(replay.lastFrame - replay.start.frame, 30);
    EXPECT_EQ(replay.end, ReplayEnd::Close);
}

}  // namespace
