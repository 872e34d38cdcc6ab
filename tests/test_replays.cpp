#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "headless/input_script.h"
#include "headless/session.h"
#include "shell/json_trace.h"
#include "shell/replay_file.h"
#include "shell/replay_player.h"
#include "shell/replay_recorder.h"

namespace {

// What a real clock does: it runs a little late now and then (so that the
// next frame comes less than the 10 ms the explosions wait for), by more after
// a while, and a blocking wait takes a little longer than asked.
class UnevenClock : public ClockSource {
public:
    explicit UnevenClock(const int& frame) : frame_(frame) {}
    uint32_t now() override {
        return 5000 + waited_ + static_cast<uint32_t>(1000ll * frame_ / 60) + (frame_ % 7 == 3 ? 8 : 0) +
               (frame_ > 2000 ? 13 : 0);
    }
    void block(uint32_t ms) override { waited_ += ms + 3; }

private:
    const int& frame_;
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
    std::optional<Replay> whole;     // Cut::WholeRun, or the play under way at the end
    std::vector<Replay> plays;       // Cut::Plays, as they ended
};

// Runs the game for frames frames with the script's keys, recording it. taps
// are keys pressed and released again between two frames.
Recorded record(const std::string& script, int frames, ReplayRecorder::Cut cut,
                const std::map<int, Key>& taps = {}) {
    InputScript keys;
    std::istringstream in(script);
    std::string error;
    EXPECT_TRUE(keys.parse(in, error)) << error;

    TraceText text;
    int frame = 0;
    JsonTrace trace(text.out, frame);
    UnevenClock uneven(frame);
    PauseTracingClock clock(uneven, trace);
    LatchedInput input;
    Replay header;
    header.gameVersion = "test";
    header.dataChecksum = "0000000000000000";
    Recorded result;
    ReplayRecorder recorder(input, clock, trace, header, cut);
    recorder.onPlay = [&](const Replay& play) { result.plays.push_back(play); };
    {
        HeadlessSession session(99, &recorder.trace(), &recorder.clock(), nullptr, &input);
        session.video.onNextEvent = [&]() {
            if (frame >= frames) return WindowEvent::Close;
            ++frame;
            keys.apply(keys.keysAt(frame), input);
            if (auto tap = taps.find(frame); tap != taps.end()) {
                input.setKey(tap->second, true);
                input.setKey(tap->second, false);
            }
            return WindowEvent::None;
        };
        session.video.onPresent = [&](const Surface&) { trace.state(session.game()); };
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
    int frame = r.start.frame;
    JsonTrace trace(text.out, frame);
    LatchedInput input;
    ReplayPlayer player(r, input, trace);
    PauseTracingClock clock(player.clock(), trace);
    {
        HeadlessSession session(1, &player.trace(), &clock, &r.start, &input);
        session.video.onNextEvent = [&]() {
            if (player.finished()) return WindowEvent::Close;
            ++frame;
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
    const Recorded run = record("10 return\n11 -\n40 x,down\n90 z,up,left\n150 -\n", 400,
                                ReplayRecorder::Cut::WholeRun, {{200, Key::X}});
    ASSERT_TRUE(run.whole);
    EXPECT_TRUE(contains(run.trace, "{\"frame\":10,\"event\":\"scene\",\"from\":0,\"to\":0}"));
    EXPECT_TRUE(contains(run.trace, "{\"frame\":200,\"event\":\"sound\",\"slot\":1}")) << "the tap fired";
    EXPECT_EQ(replay(*run.whole), run.trace);
}

// Flying into the stage-1 boss's fire: the ship is destroyed, the game
// restarts, and a second play begins from the title.
TEST(Replays, PlaysCutAtTheRestartsPlayAgainWithADeath) {
    const std::string script =
        "10 return\n11 -\n3170 right\n3220 down\n3260 -\n"  // the ship dies at frame 4362
        "4700 return\n4701 -\n4760 x\n";
    const Recorded run = record(script, 5000, ReplayRecorder::Cut::Plays);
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
