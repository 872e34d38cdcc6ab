/*
 * Checks how a play is turned into text, read back, matched against the game's checksums and kept
 * on disc. The sample plays build on one another: fromRestart alters startUp, and withTitleReturns
 * alters fromRestart. The refusal tests then damage the formatted text by search and replace, so
 * changing a number in a builder can break the patterns and messages expected further down. Tests
 * of files work in a TempDir of their own. The last one also lowers a limit of the whole process
 * and puts it back before it judges the outcome.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>

#include "config/data_checksum.h"
#include "data/manifest.h"
#include "replay/replay_file.h"
#include "replay/replay_store.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Sets only the down flags. A press still waiting to be read lives in latched, which a caller has
// to set itself.
InputSnapshot held(std::initializer_list<Key> keys) {
    InputSnapshot s;
    for (Key k : keys) s.down[static_cast<size_t>(k)] = true;
    return s;
}

// The smallest whole play: it begins at frame 0, and its runs of 10, 1 and 5 frames make 16, so
// the last frame is 15. The runs have to add up to the span from the first to the last frame, or
// parseReplay refuses the text.
Replay startUp() {
    Replay r;
    r.gameVersion = "1.0.0";
    r.playChecksum = "0123456789abcdef";
    r.seed = 42;
    r.started = "2026-12-20T05:03:12Z";
    // Equal to the seed because this play begins with the session; a play that begins later
    // carries another value here.
    r.start.random = 42;
    r.input = {{10, {}}, {1, held({Key::Return})}, {5, {}}};
    r.lastFrame = 15;
    r.end = ReplayEnd::Escape;
    return r;
}

// A play cut out of a session: it begins at a restart inside frame 900.
Replay fromRestart() {
    Replay r = startUp();
    r.runnerOptions = {"god"};
    r.stickThreshold = 50;
    // The seed stays 42 from startUp while the random value differs, so a reader that mixed up the
    // two would fail the round trip.
    r.start = {900, 123456789u, {3, 0, 41, 17, 40}, true, 0, 2};
    // Covers the ways a key can stand in one run: Up is down only, Z is down and latched, X is
    // latched without being down.
    InputSnapshot pressed = held({Key::Up, Key::Z});
    pressed.latched[static_cast<size_t>(Key::Z)] = true;  // held, press not yet read
    pressed.latched[static_cast<size_t>(Key::X)] = true;  // tapped between two frames
    InputSnapshot stick;
    stick.attached = true;
    // The axes sit at the two ends of the 16-bit range. The button masks overlap on purpose: bit 0
    // is down only, bit 1 is both down and latched, bit 2 is latched only, so swapping or merging
    // the masks shows up.
    stick.axisX = 0;
    stick.axisY = 65535;
    stick.buttonsDown = 0b0011;
    stick.buttonsLatched = 0b0110;
    // 2 + 3 + 1 + 4 = 10 frames, which covers 900 to 909, both ends included.
    r.input = {{2, {}}, {3, pressed}, {1, stick}, {4, held({Key::Shift, Key::Space, Key::Right})}};
    // Clock lines go up by frame and stay within 900 to 909, the last one on the final frame
    // itself. They hold one or several readings, some of them negative.
    r.clock = {{901, {7}}, {903, {7, -2, 4000}}, {909, {-1234567}}};
    r.lastFrame = 909;
    r.end = ReplayEnd::Restart;
    r.reached = 2;  // a kept play says how far it came
    return r;
}

// A whole run in which the player went back to the title from the menu
// twice: before frame 902 and before frame 906.
Replay withTitleReturns() {
    Replay r = fromRestart();
    // Both frames lie after the starting frame 900, in rising order and not past 909, as the
    // parser demands.
    r.titleReturns = {902, 906};
    return r;
}

TEST(ReplayFile, RoundTrips) {
    for (const Replay& r : {startUp(), fromRestart(), withTitleReturns()}) {
        const std::string text = formatReplay(r);
        // Only a replay with returns to the title needs format 4.
        EXPECT_NE(text.find(r.titleReturns.empty() ? "\nformat 3\n" : "\nformat 4\n"), std::string::npos) << text;
        Replay back;
        std::string error;
        ASSERT_TRUE(parseReplay(text, back, error)) << error << "\n" << text;
        EXPECT_TRUE(back == r) << text;
        // Compares text as well as values, so a difference that Replay's operator== did not look
        // at would still show if it reached the file.
        EXPECT_EQ(formatReplay(back), text);
    }
}

// The format as the README describes it, written by hand.
TEST(ReplayFile, ReadsTheDocumentedLayout) {
    // The runs cover frames 0 to 9, 10, and 11 to 12, which agrees with "end 12". The clock line
    // for frame 11 stands just before the run that contains that frame.
    const std::string text =
        "ORQ replay\nformat 2\ngame 1.0.0\nplay 0123456789abcdef\nseed 7\nstarted 2026-12-20T05:03:12Z\n"
        "from 0 7 0 0 0 0 0 0\nk 10 -\nk 1 return+\nc 11 250\nk 2 z x- jx=0 joy\nend 12 close\n";
    Replay r;
    std::string error;
    ASSERT_TRUE(parseReplay(text, r, error)) << error;
    ASSERT_EQ(r.input.size(), 3u);
    // A plus after the key means down and latched at once.
    EXPECT_TRUE(r.input[1].state.down[static_cast<size_t>(Key::Return)]);
    EXPECT_TRUE(r.input[1].state.latched[static_cast<size_t>(Key::Return)]);
    // A minus means latched without being down: a tap that was over before the frame. The z beside
    // it has no suffix and is simply down.
    EXPECT_FALSE(r.input[2].state.down[static_cast<size_t>(Key::X)]);
    EXPECT_TRUE(r.input[2].state.latched[static_cast<size_t>(Key::X)]);
    EXPECT_TRUE(r.input[2].state.attached);
    EXPECT_EQ(r.input[2].state.axisX, 0u);
    ASSERT_EQ(r.clock.size(), 1u);
    EXPECT_EQ(r.clock[0], (ClockLine{11, {250}}));
    EXPECT_EQ(r.end, ReplayEnd::Close);
    EXPECT_EQ(r.stickThreshold, 0) << "format 2 keeps the classic stick rule";
}

// Format 1 carried the data files' checksum: such a replay plays only with
// the very files it was made with.
TEST(ReplayFile, ReadsTheOldHeaderAndHoldsItToTheDataFiles) {
    std::string text = formatReplay(startUp());
    // Turns a current text into format 1 in place: the version changes, the whole stick line goes,
    // its newline included, and the checksum line gets its old name. The search for "play " with
    // its space passes over the "ORQ replay" line, where a newline follows instead.
    text.replace(text.find("format 3"), 8, "format 1");
    text.erase(text.find("stick "), text.find('\n', text.find("stick ")) + 1 - text.find("stick "));
    text.replace(text.find("play "), 5, "data ");
    Replay r;
    std::string error;
    ASSERT_TRUE(parseReplay(text, r, error)) << error;
    EXPECT_EQ(r.dataChecksum, "0123456789abcdef");
    EXPECT_EQ(r.playChecksum, "");
    // The play checksum is the second argument and the data checksum the third. A format 1 replay
    // is held to the third alone, so a differing second one does no harm here, and swapping the
    // two must fail.
    EXPECT_TRUE(replayFitsGame(r, "fedcba9876543210", "0123456789abcdef", error));
    EXPECT_FALSE(replayFitsGame(r, "0123456789abcdef", "fedcba9876543210", error));
    EXPECT_NE(error.find("other data files"), std::string::npos) << error;
}

TEST(ReplayFile, RefusesBadFiles) {
    const std::string good = formatReplay(fromRestart());
    // Changes the first match in a copy of the good text. A pattern that is not found fails the
    // test, so a case cannot pass unnoticed on unchanged text. The lambda returns a string by
    // value, although replace itself gives a reference to the local copy.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    const std::string withReturns = formatReplay(withTitleReturns());
    const auto titled = [&](const std::string& from, const std::string& to) {
        std::string text = withReturns;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // Each case spoils one thing in a text that is otherwise accepted, and the message shows that
    // it was refused for that reason. The numbers follow from fromRestart: "k 1 -" in place of "k
    // 2 -" leaves 9 frames for a span of 10; "c 902" would come after "c 903"; "c 910" and "t 910"
    // lie past the end at 909. A return at frame 900, the start, is refused, and so is a second
    // one at 902, so these frames must strictly rise.
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"empty", "", "not an ORQ replay"},
        {"wrong magic", replaced("ORQ replay", "ORQ replay!"), "not an ORQ replay"},
        {"newer format", replaced("format 3", "format 5"), "format 5 is newer"},
        {"older format", replaced("format 3", "format 0"), "format 0 is older"},
        {"no checksum", replaced("play 0123456789abcdef", "play 0123"), "line 4: expected the play checksum"},
        {"old checksum line", replaced("play ", "data "), "line 4: expected the play checksum"},
        {"no stick line", replaced("stick 50\n", ""), "expected the stick threshold"},
        {"stick past 100", replaced("stick 50", "stick 101"), "expected the stick threshold"},
        {"cut mid-line", good.substr(0, good.size() - 3), "cut short"},
        {"no end line", good.substr(0, good.find("end ")), "cut short (no end line)"},
        {"junk line", replaced("k 3 ", "junk\nk 3 "), "not a replay line"},
        {"junk after the end", good + "k 1 -\n", "text after the end line"},
        {"unknown key", replaced("k 3 up", "k 3 warp up"), "unknown input 'warp'"},
        {"repeated key", replaced("k 3 up", "k 3 up up"), "repeated input"},
        {"zero frames", replaced("k 2 -", "k 0 -"), "bad frame count"},
        {"too few frames", replaced("k 2 -", "k 1 -"), "does not cover"},
        {"clock out of order", replaced("c 909", "c 902"), "bad clock frame"},
        {"clock past the end", replaced("c 909", "c 910"), "after the last frame"},
        {"unknown runner option", replaced("runner god", "runner fly"), "unknown runner option"},
        {"bad pass count", replaced("from 900 123456789 3", "from 900 123456789 99"), "expected FRAME RANDOM"},
        {"unknown ending", replaced("end 909 restart", "end 909 crash"), "unknown ending"},
        {"return to the title in format 3", titled("format 4", "format 3"), "not a replay line"},
        {"return to the title at the start", titled("t 902", "t 900"), "bad frame of a return to the title"},
        {"returns to the title out of order", titled("t 906", "t 902"), "bad frame of a return to the title"},
        {"return to the title past the end", titled("t 906", "t 910"), "bad frame of a return to the title"},
        {"return to the title without a frame", titled("t 906", "t x"), "bad frame of a return to the title"},
        {"stage past the staff roll", replaced("reached 2", "reached 5"), "bad stage reached"},
        {"stage reached without its number", replaced("reached 2", "reached"), "not a replay line"},
    };
    for (const Case& c : cases) {
        Replay r;
        std::string error;
        EXPECT_FALSE(parseReplay(c.text, r, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }

    Replay r = fromRestart();
    std::string error;
    // Other data files do not matter to a replay of formats 2 and 3; other rules do.
    EXPECT_TRUE(replayFitsGame(r, "0123456789abcdef", "fedcba9876543210", error));
    EXPECT_FALSE(replayFitsGame(r, "fedcba9876543210", "0123456789abcdef", error));
    EXPECT_NE(error.find("other rules"), std::string::npos) << error;
}

// What editors on other systems make of a shared replay still plays.
TEST(ReplayFile, ReadsWindowsLineEndsAndAByteOrderMark) {
    const Replay r = fromRestart();
    const std::string text = formatReplay(r);
    std::string crlf;
    // Only the line ends change, so the replay read back must equal r even though the text differs
    // from what formatReplay wrote.
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // The first line has to match exactly, as "ORQ replay!" is refused above. The last variant
    // therefore needs both the leading mark and the trailing carriage return dropped from that
    // same line.
    for (const std::string& variant : {crlf, "\xEF\xBB\xBF" + text, "\xEF\xBB\xBF" + crlf}) {
        Replay read;
        std::string error;
        ASSERT_TRUE(parseReplay(variant, read, error)) << error;
        EXPECT_EQ(read, r);
    }
}

// A hostile replay is refused before it costs much memory or time.
TEST(ReplayFile, RefusesWhatWouldCostTooMuch) {
    // Uses format 1 because its header needs no stick line. The limits under test apply to old
    // formats as well.
    const std::string head = "ORQ replay\nformat 1\ngame 1.0.0\ndata 0123456789abcdef\nseed 1\nstarted x\n";
    const std::string from = "from 0 1 0 0 0 0 0 0\n";
    // The play starts at frame 0, so n frames end at n - 1: frames(3) gives "k 3 -" and "end 2".
    const auto frames = [&](long long n) {
        return head + from + "k " + std::to_string(n) + " -\nend " + std::to_string(n - 1) + " close\n";
    };
    std::string manyReadings = "c 0";
    // The <= is deliberate: it writes one reading more than a frame may have.
    for (size_t i = 0; i <= kMaxReadingsPerFrame; ++i) manyReadings += " 1";
    std::string manyRuns;
    // Neighbouring runs differ, so they cannot be taken as one long run. Each lasts a single
    // frame, which makes the number of runs the excess, not the length of the play.
    for (int i = 0; i < 700000; ++i) manyRuns += i % 2 ? "k 1 -\n" : "k 1 z\n";
    // A billion frames fail on the single run, while two runs of 2000000 fail on their sum. Both
    // key cases stop after the "from" line with no end line, so their message also shows that the
    // bindings are refused before the missing end is noticed.
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"a billion frames", frames(1'000'000'000), "bad frame count"},
        {"over ten hours in runs", head + from + "k 2000000 -\nk 2000000 -\nend 3999999 close\n", "10 hours"},
        {"repeated keys",
         head + "keys up=up,up down=down left=left right=right backward=z forward=x start=return pause=p\n" + from,
         "repeated or too many keys"},
        {"too many keys",
         head +
             "keys up=a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q down=down left=left right=right backward=z "
             "forward=x start=return pause=p\n" +
             from,
         "repeated or too many keys"},
        {"readings in one frame", head + from + "k 1 -\n" + manyReadings + "\nend 0 close\n", "more clock readings"},
        {"more runs than memory allows", head + from + manyRuns + "end 699999 close\n", "too long"},
    };
    for (const Case& c : cases) {
        Replay r;
        std::string error;
        EXPECT_FALSE(parseReplay(c.text, r, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
    // Ten hours to the frame is still a replay.
    Replay r;
    std::string error;
    EXPECT_TRUE(parseReplay(frames(kMaxReplayFrames), r, error)) << error;
}

TEST(ReplayFile, LoadsOnlyRegularFiles) {
    TempDir dir;
    Replay r;
    std::string error;
    EXPECT_TRUE(loadReplay(dir.write("good.replay", formatReplay(startUp())), r, error)) << error;
    // On Linux a folder can be opened for reading and only the read fails, so it needs a check of
    // its own to get a clear message.
    EXPECT_FALSE(loadReplay(dir.path.string(), r, error));
    EXPECT_NE(error.find("a folder, not a file"), std::string::npos) << error;
    EXPECT_FALSE(loadReplay(dir.file("missing.replay"), r, error));
}

TEST(DataChecksum, FollowsEveryByteAndMissingFiles) {
    TempDir dir;
    for (const DataFile& file : kDataFiles) dir.write(file.name, std::string("contents of ") + file.name);
    const std::string base = dataChecksum(dir.path);
    EXPECT_EQ(base.size(), 16u);
    EXPECT_EQ(dataChecksum(dir.path), base);

    // One byte differs from "contents of push.bmp" and the length is the same, so a checksum built
    // on names and sizes alone would miss it.
    dir.write("push.bmp", "contents of push.bmq");
    const std::string changed = dataChecksum(dir.path);
    EXPECT_NE(changed, base);
    // A missing file must not make the checksum fail. It has to give a value of its own, unlike
    // those of the whole and the altered set.
    fs::remove(dir.path / "push.bmp");
    EXPECT_NE(dataChecksum(dir.path), changed);
    EXPECT_NE(dataChecksum(dir.path), base);
}

std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // directory_iterator gives entries in no set order, so the names are sorted before a test
    // compares them.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ReplayStore, KeepsTheLastPlaysAndLeavesOtherFilesAlone) {
    TempDir dir;
    const fs::path folder = dir.path / "orq" / "replays";
    ReplayStore store(folder, 3);
    const std::time_t t0 = 1797742800;  // 2026-12-20 05:00:00 UTC
    EXPECT_EQ(store.add("a", t0), folder / "2026-12-20_05-00-00.replay");
    // Has to follow the first add: an ofstream makes no folders, and the store is what creates
    // orq/replays. The unnamed stream closes at the end of this statement, so the file is complete
    // before the next add.
    std::ofstream(folder / "notes.txt") << "mine";
    store.add("b", t0);  // same second
    store.add("c", t0 + 61);
    store.add("d", t0 + 3600);
    // Four plays with room for three, so "a", the oldest, is gone. Plain name order would pick the
    // wrong one: '-' sorts before '.', which puts "05-00-00-2.replay" ahead of "05-00-00.replay"
    // although it was added later.
    EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"2026-12-20_05-00-00-2.replay", "2026-12-20_05-01-01.replay",
                                                         "2026-12-20_06-00-00.replay", "notes.txt"}));

    // Room for 0 plays turns keeping off: add returns an empty path and not even the folder is
    // made.
    ReplayStore off(dir.path / "off", 0);
    EXPECT_TRUE(off.add("x", t0).empty());
    EXPECT_FALSE(fs::exists(dir.path / "off"));
}

TEST(ReplayStore, AFailureCostsTheReplayAndIsSaidOnce) {
    TempDir dir;
    dir.write("file", "not a folder");
    // A regular file stands where a parent folder is needed, so making the folder fails whatever
    // rights the test runs with.
    ReplayStore store(dir.path / "file" / "replays", 10);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(store.add("a", 0).empty());
    EXPECT_TRUE(store.add("b", 1).empty());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("not kept"), std::string::npos) << said;
    // The first and last place found are the same, so the note appears exactly once. This needs
    // the check above, since two failed searches would be equal too.
    EXPECT_EQ(said.find("not kept"), said.rfind("not kept")) << said;
}

// A disc that fills up halfway: the old file stays whole and no temporary is left.
TEST(ReplayStore, AtomicWriteLeavesTheOldFileWhenTheDiscIsFull) {
    TempDir dir;
    const fs::path target = dir.path / "run.replay";
    std::ofstream(target) << "old";
    // Writing past the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write returns an error that writeFileAtomically can report.
    signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Lowers only the soft limit, because a process without privileges could not raise the hard
    // one again. Of the 100000 bytes written below, no more than 4096 fit.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const bool wrote = writeFileAtomically(target, std::string(100000, 'x'), error);
    // The limit holds for the whole process, so it is restored before any check can print or
    // write, and the result is kept in wrote until then.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(wrote);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    // The full listing would also show a temporary file left behind under whatever name.
    EXPECT_EQ(filesIn(dir.path), std::vector<std::string>{"run.replay"});
    std::ifstream in(target);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), "old");

    // With the limit lifted, the same target can be replaced, so the failed attempt left nothing
    // that blocks a later one.
    EXPECT_TRUE(writeFileAtomically(target, "new", error)) << error;
    std::ifstream again(target);
    std::stringstream t;
    t << again.rdbuf();
    EXPECT_EQ(t.str(), "new");
}

}  // namespace
