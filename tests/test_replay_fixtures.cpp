#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "config/data_files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;


std::string sha256Of(const fs::path& file) {
    std::string hash;
    if (std::FILE* pipe = popen(("sha256sum '" + file.string() + "'").c_str(), "r")) {
        char text[65] = {};
        if (std::fscanf(pipe, "%64s", text) == 1) hash = text;
        pclose(pipe);
    }
    return hash;
}

// Runs committed under tests/replays, each with the SHA-256 of the trace its
// recording wrote (NAME.sha256, as sha256sum prints it).
struct Fixture {
    const char* name;
    const char* options;  // what the recording's trace had besides the events
};

class ReplayFixture : public ::testing::TestWithParam<Fixture> {};

// The data files change as the generator improves, and the game refuses a
// replay made with others; what is checked here is how the game plays, so the
// fixture is stamped with this build's data first.
TEST_P(ReplayFixture, GivesTheTraceItWasRecordedWith) {
    const Fixture& f = GetParam();
    const fs::path fixtures = ORQ_REPLAY_FIXTURES;
    std::string replay = readWholeFile(fixtures / (std::string(f.name) + ".replay"));
    const auto data = replay.find("\ndata ");
    ASSERT_NE(data, std::string::npos);
    replay.replace(data + 6, 16, dataChecksum(ORQ_DATA_DIR));

    TempDir dir;
    const std::string file = dir.write("run.replay", replay);
    const std::string trace = dir.file("run.jsonl");
    const std::string command = std::string(ORQ_HEADLESS) + " --data " + ORQ_DATA_DIR + " --replay " + file + " " +
                                f.options + " --trace " + trace + " 2>" + dir.file("errors.txt");
    ASSERT_EQ(std::system(command.c_str()), 0) << readWholeFile(dir.file("errors.txt"));

    std::istringstream expected(readWholeFile(fixtures / (std::string(f.name) + ".sha256")));
    std::string hash;
    expected >> hash;
    EXPECT_EQ(sha256Of(trace), hash) << "the game no longer plays " << f.name << ".replay as it was recorded";
}

INSTANTIATE_TEST_SUITE_P(Committed, ReplayFixture,
                         ::testing::Values(
                             // Title, three stages with their bosses, staff roll and the title again,
                             // flown by orq-headless --autopilot --god --record.
                             Fixture{"full_cycle", "--state"},
                             // Recorded in the real window under Xvfb with xdotool key presses:
                             // title, start, a boss rammed to death, the ship lost to the next one.
                             Fixture{"window_run", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
