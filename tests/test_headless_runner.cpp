/*
 * Runs orq-headless as a child process through the shell and judges it from outside: by its exit
 * status, its standard error, and the trace, shot and recording files it leaves. A test usually
 * writes a key script into its own TempDir, hands the path to the runner and reads the results
 * back once the process has ended. The RunnerCase table does the same for refused arguments and
 * failed outputs. The InputScript tests start no process; they parse scripts in memory and ask
 * which keys are held at a frame.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

#include "headless/input_script.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Runs orq-headless in the data folder; returns its exit status.
int runHeadless(const std::string& arguments) {
    const std::string command =
        std::string(ORQ_HEADLESS) + " --data " + ORQ_DATA_DIR + " " + arguments + " 2>/dev/null";
    // This is the raw wait status, not the exit code: on Linux a child that exits with 2 gives
    // 512. Comparing with 0 works as it is; a caller that wants the number has to go through
    // WEXITSTATUS.
    return std::system(command.c_str());
}

// A closing newline adds no empty last line, so two ended lines give two entries and back() is the
// last event of a trace. Empty text gives an empty vector, on which front() and back() must not be
// called.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(HeadlessRunner, SameSeedAndInputGiveIdenticalTracesAndShots) {
    TempDir dir;
    const auto input = fs::path(dir.file("input.txt"));
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the runner opens it. Return is down for frame 10 alone, since the line for 11
    // lets go of it; x and down stay held from 40 to 89.
    std::ofstream(input) << "10 return\n11 -\n40 x,down\n90 z,up,left\n150 -\n";
    std::vector<std::string> traces, shots;
    for (int run = 0; run < 2; ++run) {
        const auto trace = fs::path(dir.file("trace" + std::to_string(run) + ".jsonl"));
        const auto shot = fs::path(dir.file("shot" + std::to_string(run) + ".bmp"));
        ASSERT_EQ(runHeadless("--frames 200 --seed 42 --state --input " + input.string() + " --trace " +
                              trace.string() + " --shot 180:" + shot.string()),
                  0);
        traces.push_back(readWholeFile(trace));
        shots.push_back(readWholeFile(shot));
    }
    EXPECT_TRUE(traces[0] == traces[1]) << "the traces differ";
    EXPECT_TRUE(shots[0] == shots[1]) << "the shots differ";
    // A 24-bit BMP has 54 bytes of headers, and a row of 640 * 3 = 1920 bytes is already a
    // multiple of four and needs no padding: 921654 bytes in all.
    EXPECT_EQ(shots[0].size(), 54u + 640 * 480 * 3);
    const auto events = lines(traces[0]);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "{\"frame\":0,\"event\":\"restart\"}");
    EXPECT_EQ(events.back(), "{\"frame\":200,\"event\":\"quit\",\"code\":0}");
    EXPECT_NE(traces[0].find("{\"frame\":10,\"event\":\"scene\",\"from\":0,\"to\":0}"), std::string::npos);
    EXPECT_NE(traces[0].find("\"event\":\"sound\",\"slot\":1"), std::string::npos) << "the ship fired";
}

TEST(HeadlessRunner, EscapeEndsTheRunEarlyWithCodeZero) {
    TempDir dir;
    const auto input = fs::path(dir.file("escape.txt"));
    const auto trace = fs::path(dir.file("escape.jsonl"));
    std::ofstream(input) << "30 escape\n";
    ASSERT_EQ(runHeadless("--frames 600 --input " + input.string() + " --trace " + trace.string()), 0);
    EXPECT_EQ(lines(readWholeFile(trace)).back(), "{\"frame\":30,\"event\":\"quit\",\"code\":0}");
}

// The runner's own recording: god mode goes into the header and comes back
// from it, and a run ended by Escape replays to the same last line.
TEST(HeadlessRunner, RecordsARunThatItsReplayGivesBackLineForLine) {
    TempDir dir;
    const auto input = dir.write("input.txt", "10 return\n11 -\n40 x,down\n200 z,up\n260 escape\n");
    ASSERT_EQ(runHeadless("--frames 600 --seed 8 --god --state --input " + input + " --record " +
                          dir.file("run.replay") + " --trace " + dir.file("recorded.jsonl")),
              0);
    EXPECT_NE(readWholeFile(dir.file("run.replay")).find("\nrunner god\n"), std::string::npos);
    EXPECT_NE(runHeadless("--replay " + dir.file("run.replay") + " --frames 10"), 0) << "a replay brings its frames";
    // Seed, keys and god mode are not passed again, so an equal trace means the recording alone
    // supplied them.
    ASSERT_EQ(runHeadless("--replay " + dir.file("run.replay") + " --state --trace " + dir.file("replayed.jsonl")), 0);
    const std::string recorded = readWholeFile(dir.file("recorded.jsonl"));
    EXPECT_EQ(lines(recorded).back(), "{\"frame\":260,\"event\":\"quit\",\"code\":0}");
    EXPECT_TRUE(readWholeFile(dir.file("replayed.jsonl")) == recorded) << "the traces differ";
}

TEST(HeadlessRunner, RejectsBadArguments) {
    EXPECT_NE(runHeadless("--frames many"), 0);
    EXPECT_NE(runHeadless("--shot nopath"), 0);
    EXPECT_NE(runHeadless("--input /nonexistent/orq-input.txt"), 0);
}

struct RunnerCase {
    const char* name;
    std::string arguments;  // "{dir}" stands for a scratch folder holding input.txt
    std::string input;      // what input.txt holds
    // The table expects 2 where arguments or files are refused and 1 where an output or a shot
    // fails.
    int code;
    std::string said;  // part of what standard error says
};

void PrintTo(const RunnerCase& c, std::ostream* os) { *os << c.name; }

// The search goes on behind the text just put in, so a replacement that itself contains the
// searched text is not replaced again. An empty search text would match forever and must not be
// passed.
std::string replaced(std::string text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

class RunnerLimits : public ::testing::TestWithParam<RunnerCase> {};

TEST_P(RunnerLimits, NumbersAndFilesAreCheckedAndFailuresReported) {
    const RunnerCase& c = GetParam();
    TempDir dir;
    std::ofstream(dir.file("input.txt")) << c.input;
    // The case's arguments follow the fixed --data, and the two DataFolder rows rely on their own,
    // later --data being the one that is checked. They may also carry a redirection, as >/dev/full
    // does for standard output. Standard error goes to a file here, because its words are checked
    // too.
    const std::string command = std::string(ORQ_HEADLESS) + " --data " + ORQ_DATA_DIR + " " +
                                replaced(c.arguments, "{dir}", dir.path.string()) + " 2>" + dir.file("stderr.txt");
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.code);
    const std::string said = readWholeFile(dir.file("stderr.txt"));
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunnerLimits,
    ::testing::Values(
        RunnerCase{"FramesPast64Bits", "--frames 99999999999999999999", "", 2,
                   "--frames needs a whole number from 0 to 2147483647"},
        RunnerCase{"FramesPast32Bits", "--frames 99999999999", "", 2,
                   "--frames needs a whole number from 0 to 2147483647"},
        RunnerCase{"FramesPastInt", "--frames 2147483648", "", 2, "--frames needs"},
        RunnerCase{"NegativeFrames", "--frames -1", "", 2, "--frames needs"},
        RunnerCase{"SeedPast32Bits", "--seed 4294967296", "", 2, "--seed needs a whole number from 0 to 4294967295"},
        RunnerCase{"ShotFramePast32Bits", "--shot 4294967301:{dir}/x.bmp", "", 2, "--shot's frame needs"},
        RunnerCase{"ShotAtFrame0", "--shot 0:{dir}/x.bmp", "", 2, "from 1 to 2147483647"},
        RunnerCase{"InputFramePast32Bits", "--input {dir}/input.txt", "4294967306 z\n", 2,
                   "line 1: frame 4294967306 is past 2147483647"},
        RunnerCase{"InputIsAFolder", "--input {dir}", "", 2, "a folder, not a file"},
        RunnerCase{"InputIsDevZero", "--input /dev/zero", "", 2, "/dev/zero: a device, not a file"},
        RunnerCase{"ShotCannotBeWritten", "--frames 5 --shot 3:{dir}/none/x.bmp", "", 1, "cannot write"},
        RunnerCase{"ShotAfterTheRunEnds", "--frames 5 --shot 9:{dir}/x.bmp", "", 1, "before frame 9 was shown"},
        RunnerCase{"ShotAtAnEscape", "--frames 50 --input {dir}/input.txt --shot 4:{dir}/x.bmp", "4 escape\n", 1,
                   "before frame 4 was shown"},
        RunnerCase{"LargestSeedAndNoFrames", "--frames 0 --seed 4294967295", "", 0, ""},
        // Every output written whole, or the run fails.
        RunnerCase{"TraceOnAFullDisc", "--frames 30 --state --trace /dev/full", "", 1,
                   "the trace is not written whole"},
        RunnerCase{"TraceToAFullStandardOutput", "--frames 30 --state --trace - >/dev/full", "", 1,
                   "the trace is not written whole"},
        RunnerCase{"ShotOnAFullDisc", "--frames 5 --shot 3:/dev/full", "", 1, "cannot write /dev/full"},
        // An output that is one of the inputs is never opened.
        RunnerCase{"TraceOverTheInput", "--input {dir}/input.txt --trace {dir}/input.txt", "5 z\n", 2,
                   "is both read and written"},
        RunnerCase{"RecordOverTheInput", "--input {dir}/input.txt --record {dir}/input.txt", "5 z\n", 2,
                   "is both read and written"},
        RunnerCase{"ShotOverTheInput", "--input {dir}/input.txt --shot 3:{dir}/./input.txt", "5 z\n", 2,
                   "is both read and written"},
        // --record is checked before the run, and its folders are not made.
        RunnerCase{"RecordIntoAMissingFolder", "--frames 5 --record {dir}/none/x.replay", "", 2, "does not exist"},
        RunnerCase{"RecordOverAFolder", "--frames 5 --record {dir}", "", 2, "a folder, not a file"},
        // A folder asked for by name must hold the data.
        RunnerCase{"DataFolderMissing", "--frames 5 --data {dir}/none", "", 2, "there is no such folder"},
        RunnerCase{"DataFolderWithoutData", "--frames 5 --data {dir}", "", 2, "holds none of the game's"}),
    [](const auto& info) { return std::string(info.param.name); });

// Neither a trace over the replay it plays (under any name) nor a recording
// over a FIFO changes what is there.
TEST(HeadlessRunner, LeavesItsInputsAndFilesThatAreNotFilesAlone) {
    TempDir dir;
    const std::string replay = dir.file("run.replay");
    ASSERT_EQ(runHeadless("--frames 30 --seed 4 --record " + replay), 0);
    const std::string recorded = readWholeFile(replay);
    ASSERT_FALSE(recorded.empty());
    // The link gives the recording a second name, so the refusal has to come from the file itself
    // and not from its spelling.
    fs::create_symlink(replay, dir.path / "alias.replay");
    for (const std::string& trace : {replay, dir.file("alias.replay")}) {
        EXPECT_EQ(WEXITSTATUS(runHeadless("--replay " + replay + " --trace " + trace)), 2) << trace;
        // Opening a file for writing can empty it at once, so the contents are compared even
        // though the run was refused.
        EXPECT_EQ(readWholeFile(replay), recorded) << trace;
    }
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(WEXITSTATUS(runHeadless("--frames 5 --record " + fifo)), 2);
    // Nobody reads the FIFO: the trace is refused at once, not waited on.
    EXPECT_EQ(WEXITSTATUS(runHeadless("--frames 5 --trace " + fifo)), 2);
    struct stat info {};
    // lstat looks at the path itself, so the check below also fails if the FIFO was replaced by a
    // regular file or a link.
    ASSERT_EQ(lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_FALSE(fs::exists(dir.path / "none"));
}

TEST(HeadlessRunner, RelativeShotAndTracePathsAreInTheStartingFolder) {
    TempDir dir;
    // The shell changes folder first, so ORQ_HEADLESS and ORQ_DATA_DIR must be absolute paths to
    // be found from there.
    const std::string command = "cd " + dir.path.string() + " && " + ORQ_HEADLESS + " --data " + ORQ_DATA_DIR +
                                " --frames 3 --trace trace.jsonl --shot 2:shot.bmp 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(fs::is_regular_file(dir.path / "trace.jsonl"));
    EXPECT_EQ(fs::file_size(dir.path / "shot.bmp"), 54u + 640 * 480 * 3);
    EXPECT_FALSE(fs::exists(fs::path(ORQ_DATA_DIR) / "shot.bmp"));
}

TEST(InputScript, HoldsKeysUntilTheNextLine) {
    InputScript script;
    // The blank line is skipped. Nothing is held before frame 5, z and up last through frame 8,
    // and the keys of the last line, at 12, are still down at 500.
    std::istringstream in("5 z,up\n\n9 -\n12 j1,jleft\n");
    std::string error;
    ASSERT_TRUE(script.parse(in, error)) << error;
    EXPECT_TRUE(script.keysAt(4).empty());
    EXPECT_EQ(script.keysAt(5), (KeySet{"z", "up"}));
    EXPECT_EQ(script.keysAt(8), (KeySet{"z", "up"}));
    EXPECT_TRUE(script.keysAt(9).empty());
    EXPECT_EQ(script.keysAt(500), (KeySet{"j1", "jleft"}));

    LatchedInput input;
    script.apply(script.keysAt(12), input);
    JoystickState joy;
    ASSERT_TRUE(input.joystick(joy));
    EXPECT_EQ(joy.buttons & 1u, 1u);
    EXPECT_LT(joy.x, 50u);
}

// Any key of the settings file, in any letter case, by its replay name.
TEST(InputScript, NamesEveryKeyAsTheReplaysDo) {
    InputScript script;
    std::istringstream in("1 P,Return,keypad4\n");
    std::string error;
    ASSERT_TRUE(script.parse(in, error)) << error;
    EXPECT_EQ(script.keysAt(1), (KeySet{"p", "return", "keypad4"}));
    LatchedInput input;
    script.apply(script.keysAt(1), input);
    EXPECT_TRUE(input.snapshot().down[static_cast<size_t>(Key::P)]);
    EXPECT_TRUE(input.snapshot().down[static_cast<size_t>(Key::Keypad4)]);
    EXPECT_FALSE(input.snapshot().down[static_cast<size_t>(Key::Z)]);
}

TEST(InputScript, ReportsTheBadLine) {
    // One fault per text: an unknown key, a frame that is no number, keys parted by a space
    // instead of a comma, and a negative frame.
    const char* bad[] = {"5 warp\n", "x up\n", "5 up down\n", "-3 up\n"};
    for (const char* text : bad) {
        InputScript script;
        std::istringstream in(text);
        std::string error;
        EXPECT_FALSE(script.parse(in, error)) << text;
        EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    }
}

// The whole cycle, flown by the runner's pilot that cannot die.
TEST(HeadlessRunner, AutopilotPlaysTheWholeCycleBackToTheTitle) {
    TempDir dir;
    const auto input = fs::path(dir.file("cycle.txt"));
    const auto trace = fs::path(dir.file("cycle.jsonl"));
    std::ofstream(input) << "10 return\n11 -\n";
    ASSERT_EQ(runHeadless("--frames 18500 --seed 3 --autopilot --god --input " + input.string() + " --trace " +
                          trace.string()),
              0);
    // Milestones that must turn up in this order, each as part of some trace line; events between
    // them are passed over, so this is not the full list of scenes.
    const std::vector<std::string> wanted = {
        "\"event\":\"scene\",\"from\":0,\"to\":0",
        "\"track\":\"int01.mid\"",
        "\"kind\":\"Zako9\"",
        "\"event\":\"scene\",\"from\":0,\"to\":1",
        "\"track\":\"2.mid\"",
        "\"kind\":\"Zako14\"",
        "\"event\":\"scene\",\"from\":1,\"to\":2",
        "\"track\":\"battle2.mid\"",
        "\"kind\":\"Zako13\"",
        "\"event\":\"scene\",\"from\":3,\"to\":3",
        "\"track\":\"ENDING.mid\"",
        "\"event\":\"restart\"",
        "\"track\":\"brave.mid\"",
    };
    size_t next = 0;
    const std::string text = readWholeFile(trace);
    for (const std::string& line : lines(text)) {
        // One line can advance next by one entry at most, and an entry seen too early does not
        // count: were Zako9 only ahead of int01.mid, next would stop at 2.
        if (next < wanted.size() && line.find(wanted[next]) != std::string::npos) ++next;
    }
    EXPECT_EQ(next, wanted.size()) << "stopped before: " << (next < wanted.size() ? wanted[next] : "");
    EXPECT_EQ(text.find("\"event\":\"pause\""), std::string::npos) << "the ship never dies in god mode";
}

}  // namespace
