// "Back to title" from the menu is part of a whole-run recording: the
// replay's trace is the recording run's, byte for byte, in a stage and in
// the staff roll. The replay has no menu, so this also holds the runner's
// frame numbers after a menu opening to the game's frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/temp_dir.h"

namespace {

int runHeadless(const std::string& arguments) {
    const std::string command =
        std::string(ORQ_HEADLESS) + " --data " + ORQ_DATA_DIR + " " + arguments + " 2>/dev/null";
    return std::system(command.c_str());
}

// The pad alone: Start opens the menu, down to Back to title, A, down to
// Yes, A.
std::string backToTitleAt(int pass) {
    std::string script;
    const char* keys[] = {"jstart", "jdown", "jdown", "jdown", "jdown", "jdown", "jdown", "jdown", "j1", "jdown", "j1"};
    for (int i = 0; i < 11; ++i) {
        script += std::to_string(pass + 2 * i) + " " + keys[i] + "\n" + std::to_string(pass + 2 * i + 1) + " -\n";
    }
    return script;
}

struct TitleReturnCase {
    const char* name;
    const char* options;
    int frames;
    std::string script;  // after "10 return\n11 -\n", which starts stage 1
};

void PrintTo(const TitleReturnCase& c, std::ostream* os) { *os << c.name; }

class TitleReturnRecording : public testing::TestWithParam<TitleReturnCase> {};

TEST_P(TitleReturnRecording, ReplaysAsItWasPlayed) {
    const TitleReturnCase& c = GetParam();
    TempDir dir;
    const std::string input = dir.write("input.txt", "10 return\n11 -\n" + c.script);
    ASSERT_EQ(
        runHeadless(std::string(c.options) + " --frames " + std::to_string(c.frames) + " --seed 3 --input " + input +
                    " --state --trace " + dir.file("played.jsonl") + " --record " + dir.file("run.replay")),
        0);
    const std::string recorded = readWholeFile(dir.path / "run.replay");
    EXPECT_NE(recorded.find("\nt "), std::string::npos) << "no return to the title in the recording";
    ASSERT_EQ(runHeadless("--replay " + dir.file("run.replay") + " --state --trace " + dir.file("replayed.jsonl")), 0);
    const std::string played = readWholeFile(dir.path / "played.jsonl");
    const std::string replayed = readWholeFile(dir.path / "replayed.jsonl");
    ASSERT_NE(played.find("\"event\":\"restart\""), std::string::npos);
    EXPECT_TRUE(played == replayed) << "the replay's trace differs from the run's";
}

INSTANTIATE_TEST_SUITE_P(
    Table, TitleReturnRecording,
    testing::Values(
        // In stage 1, then a new play from the title.
        TitleReturnCase{"stage", "", 400, backToTitleAt(100) + "250 return\n251 -\n"},
        // In the staff roll, which begins at frame 13901 of this run.
        TitleReturnCase{"staff_roll", "--autopilot --god", 14400, backToTitleAt(14000) + "14200 return\n14201 -\n"}),
    [](const testing::TestParamInfo<TitleReturnCase>& info) { return std::string(info.param.name); });

}  // namespace
