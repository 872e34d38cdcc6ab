// The real game in a real window, on a virtual X display of the game's own
// size: it shows the title, starts a stage on Return, and leaves with exit
// code 0 on Escape and when its window is closed. Installed into a scratch
// prefix, it runs the same from a folder of its own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "data/manifest.h"
#include "platform/audio/rendered_music.h"
#include "platform/files/data_file.h"
#include "platform/video/bmp.h"
#include "support/temp_dir.h"

// Last: it brings Xlib, whose macros (None, Status, True...) would clash with the headers above.
#include "support/virtual_display.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using test_display::Child;
using test_display::VirtualDisplay;
using test_display::waitFor;

size_t colours(const std::vector<uint32_t>& pixels) { return std::set<uint32_t>(pixels.begin(), pixels.end()).size(); }

// The share of the screen showing the title picture where it is drawn (not its key colour).
double shareOfTitlePicture(const std::vector<uint32_t>& pixels, const Surface& title) {
    int drawn = 0, same = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (title.pixel(x, y) == kColorKey) continue;
            const uint32_t p = pixels[size_t(y) * 640 + x];
            ++drawn;
            same += rgb565(int(p >> 16), int(p >> 8 & 0xFF), int(p & 0xFF)) == title.pixel(x, y);
        }
    }
    return drawn ? double(same) / drawn : 0;
}

// Silent, in the data folder. In a sanitizer build leaks are not looked for:
// SDL loads the X11 libraries at run time and unloads them before the check,
// so their own leaks cannot be told from ours (the headless tests look for ours).
// The player's own settings and replays are kept out of it: its home is a
// folder under a regular file, where nothing can be made, not even by root.
std::string unwritableFolder(const TempDir& scratch) { return scratch.write("file", "") + "/orq-test"; }

std::unique_ptr<Child> startGame(const VirtualDisplay& display, const TempDir& scratch) {
    const std::string nowhere = unwritableFolder(scratch);
    return std::make_unique<Child>(
        std::vector<std::string>{ORQ_GAME}, ORQ_DATA_DIR,
        std::vector<std::pair<std::string, std::string>>{{"DISPLAY", display.name},
                                                         {"SDL_AUDIODRIVER", "dummy"},
                                                         {"HOME", nowhere},
                                                         {"XDG_CONFIG_HOME", nowhere},
                                                         {"XDG_DATA_HOME", nowhere},
                                                         {"XDG_CACHE_HOME", nowhere},
                                                         {"ASAN_OPTIONS", "detect_leaks=0"}});
}

// The game with more arguments and environment, its player's folders in home.
std::unique_ptr<Child> startGameWith(const VirtualDisplay& display, const TempDir& home,
                                     std::vector<std::string> arguments,
                                     std::vector<std::pair<std::string, std::string>> env = {}) {
    arguments.insert(arguments.begin(), ORQ_GAME);
    env.insert(env.end(), {{"DISPLAY", display.name},
                           {"HOME", home.path.string()},
                           {"XDG_CACHE_HOME", (home.path / "cache").string()},
                           {"XDG_CONFIG_HOME", (home.path / "config").string()},
                           {"XDG_DATA_HOME", (home.path / "data").string()},
                           {"ASAN_OPTIONS", "detect_leaks=0"}});
    if (std::none_of(env.begin(), env.end(), [](const auto& e) { return e.first == "SDL_AUDIODRIVER"; })) {
        env.emplace_back("SDL_AUDIODRIVER", "dummy");
    }
    return std::make_unique<Child>(arguments, ORQ_DATA_DIR, env);
}

enum class Quit { Escape, Terminate, HangUp };

struct QuitCase {
    const char* name;
    Quit quit;
};

void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }

void quitGame(const VirtualDisplay& display, Child& game, Quit how) {
    switch (how) {
        case Quit::Escape: display.press("Escape"); break;
        case Quit::Terminate: kill(game.pid(), SIGTERM); break;
        case Quit::HangUp: kill(game.pid(), SIGHUP); break;
    }
}

class SoundFontNeverAnswers : public ::testing::TestWithParam<QuitCase> {};

// A SoundFont setting that names a FIFO: the music is silent, and the game
// still quits at once. The disk audio driver is a real device to SDL, so the
// SoundFont is loaded as on a sound card.
TEST_P(SoundFontNeverAnswers, TheGameStillQuits) {
    VirtualDisplay display;
    ASSERT_TRUE(display.x) << "no virtual display: is Xvfb installed (scripts/setup.sh test)?";
    TempDir home;
    const std::string fifo = home.file("font.sf2");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    auto game = startGameWith(display, home, {"--windowed", "--soundfont", fifo},
                              {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", home.file("audio.raw")}});
    ASSERT_TRUE(waitFor(20s, [&] { return display.gameWindow() && colours(display.screenshot()) >= 200; }));
    quitGame(display, *game, GetParam().quit);
    EXPECT_EQ(game->exitCode(10s), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, SoundFontNeverAnswers,
                         ::testing::Values(QuitCase{"escape", Quit::Escape}, QuitCase{"sigterm", Quit::Terminate}));

// A pad mappings file that never answers, or is huge, does not hold up the first frame.
TEST(RealWindow, PadMappingsThatAreNoFileDoNotHoldUpTheTitle) {
    VirtualDisplay display;
    ASSERT_TRUE(display.x) << "no virtual display: is Xvfb installed (scripts/setup.sh test)?";
    for (const bool sparse : {false, true}) {
        TempDir home;
        fs::create_directories(home.path / "config" / "orq");
        const fs::path mappings = home.path / "config" / "orq" / "gamecontrollerdb.txt";
        if (sparse) {
            std::ofstream(mappings).close();
            fs::resize_file(mappings, std::uintmax_t{1} << 30);
        } else {
            ASSERT_EQ(mkfifo(mappings.c_str(), 0600), 0);
        }
        auto game = startGameWith(display, home, {"--windowed"});
        EXPECT_TRUE(waitFor(20s, [&] { return display.gameWindow() && colours(display.screenshot()) >= 200; }))
            << (sparse ? "sparse" : "fifo");
        display.press("Escape");
        EXPECT_EQ(game->exitCode(10s), 0);
    }
}

// A closed terminal ends the game as SIGTERM does: the play so far is kept,
// ending as a closed window, in folders for the player alone.
TEST(RealWindow, AHangUpKeepsThePlayInProgress) {
    VirtualDisplay display;
    ASSERT_TRUE(display.x) << "no virtual display: is Xvfb installed (scripts/setup.sh test)?";
    TempDir home;
    auto game = startGameWith(display, home, {"--windowed"});
    ASSERT_TRUE(waitFor(20s, [&] { return display.gameWindow() && colours(display.screenshot()) >= 200; }));
    // A replay is kept of a play in which a stage ran.
    display.press("Return");
    std::this_thread::sleep_for(1s);
    quitGame(display, *game, Quit::HangUp);
    EXPECT_EQ(game->exitCode(10s), 0);
    const fs::path replays = home.path / "data" / "orq" / "replays";
    std::vector<std::string> kept;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(replays, ec)) kept.push_back(readWholeFile(entry.path()));
    ASSERT_EQ(kept.size(), 1u) << ec.message();
    EXPECT_NE(kept[0].find(" close reached 1\n"), std::string::npos) << kept[0].substr(kept[0].size() - 40);
    for (const fs::path& folder : {home.path / "data", home.path / "data" / "orq", replays}) {
        EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all) << folder;
    }
}

TEST(RealWindow, ShowsTheTitleStartsAStageAndQuitsCleanly) {
    TempDir scratch;
    VirtualDisplay display;
    ASSERT_TRUE(display.x) << "no virtual display: is Xvfb installed (scripts/setup.sh test)?";
    std::vector<uint8_t> bytes;
    std::string why;
    ASSERT_TRUE(readDataFile(std::string(ORQ_DATA_DIR) + "/OP.bmp", bytes, why)) << why;
    Surface title(640, 480);
    ASSERT_EQ(decodeBmp(bytes, title), nullptr);

    // The title, left with Escape from a stage.
    {
        auto game = startGame(display, scratch);
        std::vector<uint32_t> shot;
        ASSERT_TRUE(waitFor(20s,
                            [&] {
                                shot = display.screenshot();
                                return display.gameWindow() && colours(shot) >= 200 &&
                                       shareOfTitlePicture(shot, title) > 0.5;
                            }))
            << "no title: " << colours(shot) << " colours, " << shareOfTitlePicture(shot, title)
            << " of the title picture";
        ASSERT_TRUE(game->running());
        display.press("Return");
        EXPECT_TRUE(waitFor(10s,
                            [&] {
                                shot = display.screenshot();
                                return shareOfTitlePicture(shot, title) < 0.1 && colours(shot) >= 200;
                            }))
            << "still the title: " << shareOfTitlePicture(shot, title) << " of the title picture";
        display.press("Escape");
        EXPECT_EQ(game->exitCode(10s), 0);
    }

    // The window closed as a window manager closes it.
    {
        auto game = startGame(display, scratch);
        ASSERT_TRUE(waitFor(20s, [&] { return display.gameWindow() && colours(display.screenshot()) >= 200; }));
        // Closed again every half second, in case the first went to a window just replaced.
        int polls = 0;
        waitFor(10s, [&] {
            if (polls++ % 25 == 0) display.closeWindow(display.gameWindow());
            return !game->running();
        });
        EXPECT_EQ(game->exitCode(1s), 0);
    }
}

// Installed into a scratch prefix and started from a folder without data, the
// game finds its installed data, shows the title and quits on Escape.
TEST(InstalledGame, RunsFromAnotherFolderOnItsInstalledData) {
    TempDir prefix, elsewhere, home;
    const std::string install =
        std::string(ORQ_CMAKE) + " --install " + ORQ_BUILD_DIR + " --prefix " + prefix.path.string() + " >/dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0) << install;
    const std::filesystem::path data = prefix.path / "share/games/orq";
    std::set<std::string> installed, listed;
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        if (entry.is_regular_file()) installed.insert(entry.path().filename().string());
    }
    for (const DataFile& file : kDataFiles) listed.insert(file.name);
    EXPECT_EQ(installed, listed);
    EXPECT_FALSE(std::filesystem::exists(data / "music-web")) << "the web page's encoding of the music is installed";
    // The renderings the build made go with its record of them: the game
    // plays only those it finds as recorded.
    if (holdsRenderings(std::string(ORQ_DATA_DIR) + "/" + kRenderedMusicFolder)) {
        std::vector<uint8_t> record;
        std::string why;
        RenderingIndex index;
        ASSERT_TRUE(readDataFile((data / kRenderedMusicFolder / kRenderingIndexName).string(), record, why)) << why;
        ASSERT_TRUE(parseRenderingIndex(std::string(record.begin(), record.end()), index, why)) << why;
        EXPECT_FALSE(index.empty());
        for (const auto& [name, recorded] : index) {
            std::vector<uint8_t> ogg;
            ASSERT_TRUE(readDataFile((data / kRenderedMusicFolder / name).string(), ogg, why)) << name << ": " << why;
            EXPECT_TRUE(matchesIndex(index, name, ogg, why)) << name << ": " << why;
        }
    }
    for (const char* file :
         {"share/applications/example.orq.orq.desktop", "share/metainfo/example.orq.orq.metainfo.xml",
          "share/man/man6/orq.6.gz", "share/icons/hicolor/32x32/apps/orq.png",
          "share/icons/hicolor/256x256/apps/orq.png", "share/doc/orq/copyright"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(prefix.path / file)) << file;
    }

    VirtualDisplay display;
    ASSERT_TRUE(display.x) << "no virtual display: is Xvfb installed (scripts/setup.sh test)?";
    std::vector<uint8_t> bytes;
    std::string why;
    ASSERT_TRUE(readDataFile((data / "OP.bmp").string(), bytes, why)) << why;
    Surface title(640, 480);
    ASSERT_EQ(decodeBmp(bytes, title), nullptr);

    // What it keeps of the player's (settings, replays) goes to a scratch home,
    // and so does the OpenGL driver's cache, which is not looked for in HOME.
    Child game({(prefix.path / "games/orq").string()}, elsewhere.path.string(),
               {{"DISPLAY", display.name},
                {"SDL_AUDIODRIVER", "dummy"},
                {"ASAN_OPTIONS", "detect_leaks=0"},
                {"HOME", home.path.string()},
                {"XDG_DATA_HOME", (home.path / "data").string()},
                {"XDG_CONFIG_HOME", (home.path / "config").string()},
                {"XDG_CACHE_HOME", (home.path / "cache").string()}});
    std::vector<uint32_t> shot;
    ASSERT_TRUE(waitFor(20s,
                        [&] {
                            shot = display.screenshot();
                            return display.gameWindow() && shareOfTitlePicture(shot, title) > 0.5;
                        }))
        << "no title: " << shareOfTitlePicture(shot, title) << " of the title picture";
    // It plays in the installed data folder, not in the build's.
    std::error_code ec;
    const auto cwd = std::filesystem::read_symlink("/proc/" + std::to_string(game.pid()) + "/cwd", ec);
    EXPECT_EQ(cwd, std::filesystem::canonical(data)) << ec.message();
    display.press("Escape");
    EXPECT_EQ(game.exitCode(10s), 0);
}

// The virtual display ended leaves neither its socket nor a lock file (the
// server may make none). Another test's server may take the number at once:
// what it makes there has another inode and another process id in the lock.
TEST(VirtualDisplay, LeavesNoSocketOrLockFile) {
    struct stat socketWhileRunning {};
    std::string socket, lock, serverPid;
    {
        VirtualDisplay display;
        ASSERT_TRUE(display.x) << "no virtual display: is Xvfb installed (scripts/setup.sh test)?";
        socket = "/tmp/.X11-unix/X" + display.name.substr(1);
        lock = "/tmp/.X" + display.name.substr(1) + "-lock";
        ASSERT_EQ(stat(socket.c_str(), &socketWhileRunning), 0) << socket;
        serverPid = std::to_string(display.server->pid());
    }
    struct stat after {};
    EXPECT_FALSE(stat(socket.c_str(), &after) == 0 && after.st_ino == socketWhileRunning.st_ino) << socket;
    EXPECT_EQ(readWholeFile(lock).find(serverPid), std::string::npos) << lock;
}

// What the player's command line names is checked before any window: no
// display is needed to see these refused.
TEST(RealWindow, StartUpProblemsOfTheCommandLineAreUsageErrors) {
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    const std::string nowhere = unwritableFolder(dir);
    const std::string folders =
        " HOME=" + nowhere + " XDG_CONFIG_HOME=" + nowhere + " XDG_DATA_HOME=" + nowhere + " XDG_CACHE_HOME=" + nowhere;
    struct Case {
        std::string arguments;
        const char* said;
    } cases[] = {
        {"--data " + dir.file("none"), "there is no such folder"},
        {"--data " + dir.path.string(), "holds none of the game's"},
        {"--record " + dir.file("none/x.replay"), "does not exist"},
        {"--record " + dir.file("fifo"), "a FIFO, not a file"},
        {"--replay " + dir.file("fifo"), "a FIFO, not a file"},
        {"--replay-link http://127.0.0.1/#replay=eJzLSM3JyQcABiwCFQ", "not hold a replay"},
    };
    for (const Case& c : cases) {
        const std::string command = std::string("cd ") + ORQ_DATA_DIR +
                                    " && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy" +
                                    folders + " ASAN_OPTIONS=detect_leaks=0 timeout 20 " + std::string(ORQ_GAME) + " " +
                                    c.arguments + " 2>&1";
        FILE* out = popen(command.c_str(), "r");
        ASSERT_NE(out, nullptr);
        std::string said;
        char buffer[256];
        while (fgets(buffer, sizeof buffer, out)) said += buffer;
        const int status = pclose(out);
        ASSERT_TRUE(WIFEXITED(status)) << c.arguments;
        EXPECT_EQ(WEXITSTATUS(status), 2) << c.arguments << ": " << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << c.arguments << ": " << said;
    }
    EXPECT_FALSE(fs::exists(dir.path / "none"));
}

TEST(RealWindow, WithoutADisplayTheGameSaysSoAndFailsAtOnce) {
    // SDL would fall back to a driver that shows nothing; the game refuses it.
    TempDir scratch;
    const std::string nowhere = unwritableFolder(scratch);
    const std::string folders =
        " HOME=" + nowhere + " XDG_CONFIG_HOME=" + nowhere + " XDG_DATA_HOME=" + nowhere + " XDG_CACHE_HOME=" + nowhere;
    const std::string command = std::string("cd ") + ORQ_DATA_DIR +
                                " && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy" +
                                folders + " ASAN_OPTIONS=detect_leaks=0 timeout 20 " + ORQ_GAME + " 2>&1";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string said;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, out)) said += buffer;
    const int status = pclose(out);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << said;
    EXPECT_NE(said.find("orq: cannot open a window: "), std::string::npos) << said;
}

}  // namespace
