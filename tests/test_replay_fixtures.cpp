#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "data/manifest.h"
#include "headless/bmp_writer.h"
#include "platform/video/surface.h"
#include "replay/replay_file.h"
#include "shell/launch.h"
#include "support/file_hash.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Runs committed under tests/replays, each with the SHA-256 of the trace its
// recording wrote (NAME.sha256, as sha256sum prints it).
struct Fixture {
    const char* name;
    const char* options;  // what the recording's trace had besides the events
};

void PrintTo(const Fixture& f, std::ostream* os) { *os << f.name; }

fs::path replayOf(const Fixture& f) { return fs::path(ORQ_REPLAY_FIXTURES) / (std::string(f.name) + ".replay"); }

std::string recordedHash(const Fixture& f) {
    std::istringstream expected(readWholeFile(fs::path(ORQ_REPLAY_FIXTURES) / (std::string(f.name) + ".sha256")));
    std::string hash;
    expected >> hash;
    return hash;
}

// The fixture's trace, replayed by the runner with the data in dataDir.
std::string replayTrace(const Fixture& f, const TempDir& dir, const fs::path& dataDir) {
    const std::string trace = dir.file("run.jsonl");
    const std::string command = std::string(ORQ_HEADLESS) + " --data " + dataDir.string() + " --replay " +
                                replayOf(f).string() + " " + f.options + " --trace " + trace + " 2>" +
                                dir.file("errors.txt");
    EXPECT_EQ(std::system(command.c_str()), 0) << readWholeFile(dir.file("errors.txt"));
    return trace;
}

class ReplayFixture : public ::testing::TestWithParam<Fixture> {};

TEST_P(ReplayFixture, GivesTheTraceItWasRecordedWith) {
    const Fixture& f = GetParam();
    TempDir dir;
    const std::string trace = replayTrace(f, dir, ORQ_DATA_DIR);
    EXPECT_EQ(sha256Of(trace), recordedHash(f))
        << "the game no longer plays " << f.name << ".replay as it was recorded";

    // Every track the run started is a data file the game has.
    const std::string text = readWholeFile(trace);
    const std::regex music(R"re("event":"music","track":"([^"]+)")re");
    for (auto m = std::sregex_iterator(text.begin(), text.end(), music); m != std::sregex_iterator(); ++m) {
        const DataFile* file = findDataFile((*m)[1].str());
        EXPECT_TRUE(file && file->kind == DataKind::Music) << (*m)[1].str();
    }
}

// What orq checks before it plays a replay, on the file as committed.
TEST_P(ReplayFixture, IsTakenByTheGameAsItIs) {
    Replay replay;
    ASSERT_TRUE(loadReplayFile(Launch{"orq"}, replayOf(GetParam()).string(), replay));
    EXPECT_TRUE(replayPlaysHere(Launch{"orq"}, replayOf(GetParam()).string(), replay, false));
}

// Sounds, music and colours play no part: with every sound and track other
// than the generator made them, every picture in one colour of its own and
// one picture missing, the replay plays the same.
TEST_P(ReplayFixture, PlaysTheSameWithOtherSoundsMusicAndPictures) {
    const Fixture& f = GetParam();
    TempDir dir;
    const fs::path data = dir.path / "data";
    fs::create_directories(data);
    uint16_t colour = 0x1234;
    for (const DataFile& file : kDataFiles) {
        const std::string name = file.name;
        if (name == "push.bmp") continue;
        if (file.kind == DataKind::Picture) {
            Surface picture(file.width, file.height);
            picture.fill(colour += 0x0841);
            ASSERT_TRUE(writeBmp((data / name).string(), picture));
        } else {
            std::ofstream(data / name) << "not what the generator made";
        }
    }
    const std::string trace = replayTrace(f, dir, data);
    EXPECT_EQ(sha256Of(trace), recordedHash(f));
}

INSTANTIATE_TEST_SUITE_P(Committed, ReplayFixture,
                         ::testing::Values(
                             // Title, three stages with their bosses, staff roll and the title again,
                             // flown by orq-headless --autopilot --record.
                             Fixture{"full_cycle", "--state"},
                             // Recorded in the real window under Xvfb with xdotool key presses:
                             // title, start, a boss rammed to death, the ship lost to the next one.
                             Fixture{"window_run", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
