#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/json_trace.h"
#include "game/startup.h"
#include "headless/input_script.h"
#include "headless/session.h"
#include "replay/replay_file.h"
#include "replay/replay_player.h"
#include "replay/replay_recorder.h"
#include "shell/launch.h"

namespace {

// What a real clock does: it runs a little late now and then (so that the
// next frame comes less than the 10 ms the explosions wait for), by more after
// a while, and a blocking wait takes a little longer than asked.
class UnevenClock : public ClockSource {
public:
    explicit UnevenClock(const JsonTrace& frames) : frames_(frames) {}
    uint32_t now() override {
        const int frame = frames_.frame();
        return 5000 + waited_ + static_cast<uint32_t>(1000ll * frame / 60) + (frame % 7 == 3 ? 8 : 0) +
               (frame > 2000 ? 13 : 0);
    }
    void block(uint32_t ms) override { waited_ += ms + 3; }

private:
    const JsonTrace& frames_;
    uint32_t waited_ = 0;
};

// The trace as text, with a state line after every frame.
struct TraceText {
    TraceText() : out(open_memstream(&buffer, &size)) {}
    ~TraceText() {
        std::fclose(out);
        std::free(buffer);
    }
    std::vector<std::string> lines() {
        std::fflush(out);
        std::vector<std::string> result;
        std::istringstream in(std::string(buffer, size));
        for (std::string line; std::getline(in, line);) result.push_back(line);
        return result;
    }
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* out;
};

struct Recorded {
    std::vector<std::string> trace;
    double shipX = 0;             // where the ship stood at the last frame of a stage
    std::optional<Replay> whole;  // Cut::WholeRun, or the play under way at the end
    std::vector<Replay> plays;    // Cut::Plays, as they ended
};

struct Recording {
    std::string script;  // input script lines, by pass of the main loop
    int passes = 0;
    ReplayRecorder::Cut cut = ReplayRecorder::Cut::WholeRun;
    std::map<int, Key> taps;   // keys pressed and let go again between two passes
    std::map<int, Key> holds;  // keys held from that pass on, besides the script's
    KeyBindings keys;
    uint32_t stickX = 32767;  // a stick held there all along (32767: none attached)
    int stickThreshold = 0;
    // The player's settings, which then give the header, the keys and the
    // stick threshold in place of the three above, as orq and the page take them.
    std::optional<Settings> player;
};

// Runs the game with the script's keys, recording it. The trace numbers the
// frames the game ran (a paused pass runs none).
Recorded record(const Recording& run) {
    InputScript keys;
    std::istringstream in(run.script);
    std::string error;
    EXPECT_TRUE(keys.parse(in, error)) << error;

    TraceText text;
    JsonTrace trace(text.out);
    UnevenClock uneven(trace);
    PauseTracingClock clock(uneven, trace);
    LatchedInput input;
    Replay header;
    if (run.player) {
        header = recordingHeader(99, *run.player);
    } else {
        header.gameVersion = "test";
        header.playChecksum = "0000000000000000";
        header.keys = run.keys;
        header.stickThreshold = run.stickThreshold;
    }
    Recorded result;
    MainLoop loop;
    ReplayRecorder recorder(loop.recorded(), input, clock, trace, header, run.cut);
    recorder.onPlay = [&](const Replay& play) { result.plays.push_back(play); };
    // The menu's changes reach the recorder as in the game.
    PlayerSettings player;
    if (run.player) {
        player.current = *run.player;
    } else {
        for (std::size_t a = 0; a < kActionCount; ++a) {
            player.current.keysOf(static_cast<Action>(a)) = run.keys[static_cast<Action>(a)];
        }
    }
    player.keysChanged = [&](const KeyBindings& keys) { recorder.changeKeys(keys); };
    {
        HeadlessSession session(99, &recorder.trace(), &recorder.clock(), nullptr, &input, &player, &loop);
        if (!run.player) {
            session.bindKeys(run.keys);
            session.setStickThreshold(run.stickThreshold);
        }
        int pass = 0;
        std::vector<Key> held;
        session.video.onNextEvent = [&]() {
            if (pass >= run.passes) return WindowEvent::Close;
            ++pass;
            keys.apply(keys.keysAt(pass), input);
            if (run.stickX != 32767) {
                input.setJoystickAttached(true);
                input.setAxes(run.stickX, 32767);
            }
            if (auto hold = run.holds.find(pass); hold != run.holds.end()) held.push_back(hold->second);
            for (Key key : held) input.setKey(key, true);
            if (auto tap = run.taps.find(pass); tap != run.taps.end()) {
                input.setKey(tap->second, true);
                input.setKey(tap->second, false);
            }
            return WindowEvent::None;
        };
        session.video.onPresent = [&](const Surface&) {
            trace.state(session.game());
            Game& g = session.game();
            if (g.IsStage() && !g.current().list(PlayerList).empty()) result.shipX = g.current().PlayerAt(0)->x;
        };
        trace.quit(session.run());
    }
    result.whole = recorder.finish(ReplayEnd::Close);
    result.trace = text.lines();
    return result;
}

// Plays the replay, after a trip through its text, and returns its trace.
std::vector<std::string> replay(const Replay& recorded) {
    Replay r;
    std::string error;
    EXPECT_TRUE(parseReplay(formatReplay(recorded), r, error)) << error;

    TraceText text;
    JsonTrace trace(text.out);
    trace.countFrom(r.start.frame);
    LatchedInput input;
    ReplayPlayer player(r, input, trace);
    PauseTracingClock clock(player.clock(), trace);
    {
        HeadlessSession session(1, &player.trace(), &clock, &r.start, &input);
        session.bindKeys(replayKeys(r));
        session.setStickThreshold(r.stickThreshold);
        // A replay that paused itself would run no frames: it is cut short.
        int passes = 0;
        session.video.onNextEvent = [&]() {
            if (player.finished() || ++passes > r.lastFrame - r.start.frame + 10) return WindowEvent::Close;
            return WindowEvent::None;
        };
        session.video.onPresent = [&](const Surface&) { trace.state(session.game()); };
        trace.quit(session.run());
    }
    return text.lines();
}

int frameOf(const std::string& line) { return std::stoi(line.substr(line.find(':') + 1)); }

// The recorded lines from the restart a replay begins with to the end of its
// last frame, and then the quit.
std::vector<std::string> slice(const std::vector<std::string>& trace, const Replay& r) {
    std::vector<std::string> out;
    const std::string restart = "{\"frame\":" + std::to_string(r.start.frame) + ",\"event\":\"restart\"}";
    bool in = false;
    for (const std::string& line : trace) {
        in = in || line == restart;
        if (in && frameOf(line) <= r.lastFrame && line.find("\"quit\"") == std::string::npos) out.push_back(line);
    }
    out.push_back("{\"frame\":" + std::to_string(r.lastFrame) + ",\"event\":\"quit\",\"code\":0}");
    return out;
}

bool contains(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

TEST(Replays, TheTitleToStage1RunPlaysAgainFrameForFrame) {
    // X tapped between two frames still fires: the latch is in the replay.
    const Recorded run = record(
        {"10 return\n11 -\n40 x,down\n90 z,up,left\n150 -\n", 400, ReplayRecorder::Cut::WholeRun, {{200, Key::X}}});
    ASSERT_TRUE(run.whole);
    EXPECT_TRUE(contains(run.trace, "{\"frame\":10,\"event\":\"scene\",\"from\":0,\"to\":0}"));
    EXPECT_TRUE(contains(run.trace, "{\"frame\":200,\"event\":\"sound\",\"slot\":1}")) << "the tap fired";
    EXPECT_EQ(replay(*run.whole), run.trace);
}

// The player's own keys (W to climb, Ctrl to fire forwards) are in the replay,
// and a pause key still held as the frame after the pause begins does not
// pause the replay.
TEST(Replays, OwnKeysAndAPausePlayAgainFrameForFrame) {
    Recording run{"10 return\n11 -\n", 500};
    run.keys[Action::Up] = {Key::W};
    run.keys[Action::FireForward] = {Key::Ctrl};
    run.holds = {{60, Key::W}, {70, Key::Ctrl}, {300, Key::P}};
    run.taps = {{200, Key::P}};
    const Recorded recorded = record(run);
    ASSERT_TRUE(recorded.whole);
    EXPECT_TRUE(contains(recorded.trace, "\"event\":\"sound\",\"slot\":1")) << "Ctrl fired";
    const auto heldP = [](const InputRun& r) { return r.state.down[static_cast<size_t>(Key::P)]; };
    EXPECT_TRUE(std::any_of(recorded.whole->input.begin(), recorded.whole->input.end(), heldP))
        << "P held as a frame began";
    EXPECT_LT(frameOf(recorded.trace.back()), 500) << "the run paused";
    EXPECT_EQ(replay(*recorded.whole), recorded.trace);
}

// Flying into the stage-1 boss's fire: the ship is destroyed, the game
// restarts, and a second play begins from the title.
TEST(Replays, PlaysCutAtTheRestartsPlayAgainWithADeath) {
    const std::string script =
        "10 return\n11 -\n3170 right\n3220 down\n3260 -\n"  // the ship dies at frame 4362
        "4700 return\n4701 -\n4760 x\n";
    const Recorded run = record({script, 5000, ReplayRecorder::Cut::Plays});
    ASSERT_TRUE(contains(run.trace, "\"kind\":\"Jiki\"")) << "the ship was not destroyed";
    ASSERT_TRUE(contains(run.trace, "\"event\":\"pause\",\"ms\":4000"));

    // The first play: from start-up to the frame of the restart.
    ASSERT_EQ(run.plays.size(), 1u);
    const Replay& first = run.plays[0];
    EXPECT_EQ(first.start.frame, 0);
    EXPECT_EQ(first.end, ReplayEnd::Restart);
    EXPECT_FALSE(first.clock.empty()) << "the explosions read the uneven clock";
    EXPECT_EQ(replay(first), slice(run.trace, first));

    // The second begins inside the frame of the restart, in the ship's pass.
    ASSERT_TRUE(run.whole);
    const Replay& second = *run.whole;
    EXPECT_EQ(second.start.frame, first.lastFrame);
    EXPECT_EQ(second.start.scene, Stage1);
    EXPECT_EQ(second.start.list, PlayerList);
    EXPECT_TRUE(second.start.musicPlaying);
    EXPECT_EQ(replay(second), slice(run.trace, second));
}

}  // namespace

namespace {

// A stick held two thirds of the way right all through a play. Replays of
// formats 1 and 2 keep the classic joystick's rule (almost all the way, so
// the ship stands still); format 3 carries the threshold it was played with
// (the ship moves). Each plays again exactly as it was recorded.
struct StickCase {
    const char* name;
    int format;
    int threshold;
    bool moves;
};

void PrintTo(const StickCase& c, std::ostream* os) { *os << c.name; }

class StickRule : public ::testing::TestWithParam<StickCase> {};

TEST_P(StickRule, ComesWithTheReplayFormat) {
    const StickCase& c = GetParam();
    Recording run{"10 return\n11 -\n", 150, ReplayRecorder::Cut::WholeRun};
    run.stickX = 32768 + 22000;  // 67 % of the way right
    run.stickThreshold = c.threshold;
    const Recorded recorded = record(run);
    ASSERT_TRUE(recorded.whole);
    EXPECT_EQ(recorded.shipX != 0, c.moves) << recorded.shipX;

    std::string text = formatReplay(*recorded.whole);
    if (c.format < 3) {
        // As earlier versions of the game wrote it: no stick line, and in
        // format 1 the data files' checksum.
        text.replace(text.find("format 3"), 8, "format " + std::to_string(c.format));
        const std::string stick = "stick " + std::to_string(c.threshold) + "\n";
        text.erase(text.find(stick), stick.size());
        if (c.format == 1) text.replace(text.find("play "), 5, "data ");
    }
    Replay r;
    std::string error;
    ASSERT_TRUE(parseReplay(text, r, error)) << error;
    EXPECT_EQ(r.stickThreshold, c.threshold);
    // replay() writes the file again in today's format, which has a play checksum.
    if (c.format == 1) r.playChecksum = recorded.whole->playChecksum;
    EXPECT_EQ(replay(r), recorded.trace);
}

INSTANTIATE_TEST_SUITE_P(Table, StickRule,
                         ::testing::Values(StickCase{"format_1_classic_rule", 1, 0, false},
                                           StickCase{"format_2_classic_rule", 2, 0, false},
                                           StickCase{"format_3_half_way", 3, 50, true},
                                           StickCase{"format_3_past_the_push", 3, 80, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A play under the player's own settings, recorded as orq and the page
// record it: a stick pushed 40 % of the way moves the ship only under the
// player's threshold of 30 (not the classic rule, nor the default 50), and
// Ctrl fires only as the player's key. The replay carries both and plays
// again exactly.
TEST(Replays, APlayUnderThePlayersSettingsPlaysAgain) {
    Settings settings;
    settings.stickThreshold = 30;
    settings.keysOf(Action::FireForward) = {Key::Ctrl};
    Recording run{"10 return\n11 -\n", 150};
    run.stickX = 32768 + 13000;  // 40 % of the way right
    run.holds = {{60, Key::Ctrl}};
    run.player = settings;
    const Recorded recorded = record(run);
    ASSERT_TRUE(recorded.whole);
    EXPECT_NE(recorded.shipX, 0) << "the player's threshold moved the ship";
    EXPECT_TRUE(contains(recorded.trace, "\"event\":\"sound\",\"slot\":1")) << "Ctrl fired";
    EXPECT_EQ(recorded.whole->stickThreshold, 30);
    EXPECT_EQ(recorded.whole->keys, settings.keyBindings());
    EXPECT_EQ(replay(*recorded.whole), recorded.trace);
}

}  // namespace

namespace {

// Back to the title from the menu restarts the game between two frames: the
// play it ends, and the one after it, each play again as recorded.
TEST(Replays, BackToTitleFromTheMenuCutsAPlayThatPlaysAgain) {
    const std::string script =
        "10 return\n11 -\n30 x\n100 p\n101 -\n"
        "102 down\n103 -\n104 down\n105 -\n106 down\n107 -\n108 down\n109 -\n110 down\n111 -\n112 down\n113 -\n114 "
        "down\n115 -\n"
        "116 return\n117 -\n118 down\n119 -\n120 return\n121 -\n150 return\n151 x\n";
    const Recorded run = record({script, 300, ReplayRecorder::Cut::Plays});
    ASSERT_EQ(run.plays.size(), 1u);
    const Replay& first = run.plays[0];
    EXPECT_EQ(first.end, ReplayEnd::Restart);
    EXPECT_EQ(first.reached, 1) << "the play ended in the first stage";
    {
        auto a = replay(first), b = slice(run.trace, first);
        for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
            if (i >= a.size() || i >= b.size() || a[i] != b[i]) {
                for (size_t j = i > 3 ? i - 3 : 0; j < i + 4; ++j)
                    std::printf("DBG %zu | %s | %s\n", j, j < a.size() ? a[j].c_str() : "-",
                                j < b.size() ? b[j].c_str() : "-");
                break;
            }
        }
    }
    // The restart came after its last frame, so it begins the next play and
    // is not part of this one.
    std::vector<std::string> played = slice(run.trace, first);
    const std::string restart = "{\"frame\":" + std::to_string(first.lastFrame) + ",\"event\":\"restart\"}";
    const auto at = std::find(played.begin(), played.end(), restart);
    ASSERT_NE(at, played.end());
    played.erase(at, played.end() - 1);
    EXPECT_EQ(replay(first), played);
    ASSERT_TRUE(run.whole);
    const Replay& second = *run.whole;
    EXPECT_EQ(second.start.scene, -1) << "no frame was running";
    EXPECT_EQ(second.start.frame, first.lastFrame);
    EXPECT_TRUE(contains(run.trace, "\"event\":\"scene\",\"from\":0,\"to\":0"));
    EXPECT_EQ(replay(second), slice(run.trace, second));
}

// Keys bound in the menu end the recording of the play under way: its
// replay, with the keys line of its start, could not play it again.
TEST(Replays, KeysBoundInTheMenuLetThePlayUnderWayGo) {
    const std::string script =
        "10 return\n11 -\n100 p\n101 -\n"
        "102 down\n103 -\n104 down\n105 -\n106 down\n107 -\n108 down\n109 -\n110 down\n111 -\n"
        "112 return\n113 -\n114 return\n115 -\n116 w\n117 -\n118 p\n119 -\n";
    Recording run{script, 200, ReplayRecorder::Cut::WholeRun};
    const Recorded recorded = record(run);
    EXPECT_FALSE(recorded.whole);
}

}  // namespace
