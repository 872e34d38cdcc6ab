#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "headless/input_script.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;


std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs orq-headless in the data folder; returns its exit status.
int runHeadless(const std::string& arguments) {
    const std::string command = std::string(ORQ_HEADLESS) + " --data " + ORQ_DATA_DIR + " " + arguments + " 2>/dev/null";
    return std::system(command.c_str());
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(HeadlessRunner, SameSeedAndInputGiveIdenticalTracesAndShots) {
    TempDir dir;
    const auto input = fs::path(dir.file("input.txt"));
    std::ofstream(input) << "10 return\n11 -\n40 x,down\n90 z,up,left\n150 -\n";
    std::vector<std::string> traces, shots;
    for (int run = 0; run < 2; ++run) {
        const auto trace = fs::path(dir.file("trace" + std::to_string(run) + ".jsonl"));
        const auto shot = fs::path(dir.file("shot" + std::to_string(run) + ".bmp"));
        ASSERT_EQ(runHeadless("--frames 200 --seed 42 --state --input " + input.string() + " --trace " + trace.string() +
                              " --shot 180:" + shot.string()),
                  0);
        traces.push_back(readAll(trace));
        shots.push_back(readAll(shot));
    }
    EXPECT_TRUE(traces[0] == traces[1]) << "the traces differ";
    EXPECT_TRUE(shots[0] == shots[1]) << "the shots differ";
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
    EXPECT_EQ(lines(readAll(trace)).back(), "{\"frame\":30,\"event\":\"quit\",\"code\":0}");
}

TEST(HeadlessRunner, RejectsBadArguments) {
    EXPECT_NE(runHeadless("--frames many"), 0);
    EXPECT_NE(runHeadless("--shot nopath"), 0);
    EXPECT_NE(runHeadless("--input /nonexistent/orq-input.txt"), 0);
}

TEST(InputScript, HoldsKeysUntilTheNextLine) {
    InputScript script;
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

TEST(InputScript, ReportsTheBadLine) {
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
    const std::vector<std::string> wanted = {
        "\"event\":\"scene\",\"from\":0,\"to\":0",   "\"track\":\"int01.mid\"",
        "\"kind\":\"Zako9\"",                         "\"event\":\"scene\",\"from\":0,\"to\":1",
        "\"track\":\"2.mid\"",                        "\"kind\":\"Zako14\"",
        "\"event\":\"scene\",\"from\":1,\"to\":2",   "\"track\":\"battle2.mid\"",
        "\"kind\":\"Zako13\"",                        "\"event\":\"scene\",\"from\":3,\"to\":3",
        "\"track\":\"ENDING.mid\"",                   "\"event\":\"restart\"",
        "\"track\":\"brave.mid\"",
    };
    size_t next = 0;
    const std::string text = readAll(trace);
    for (const std::string& line : lines(text)) {
        if (next < wanted.size() && line.find(wanted[next]) != std::string::npos) ++next;
    }
    EXPECT_EQ(next, wanted.size()) << "stopped before: " << (next < wanted.size() ? wanted[next] : "");
    EXPECT_EQ(text.find("\"event\":\"pause\""), std::string::npos) << "the ship never dies in god mode";
}

}  // namespace
