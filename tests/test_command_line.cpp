/*
 * Checks the parser that turns a list of arguments into either a set of options or an error text,
 * and the usage and version texts beside it. Some options land in fields of their own, such as the
 * seed and the replay file, while those that override a setting are looked up by the setting's
 * name through settingOption. The argument lists hold no program name, so a path in first place
 * already counts as a replay. Refused command lines are kept in a table, the accepted ones have
 * tests of their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/command_line.h"

namespace {

struct BadCase {
    std::vector<std::string> args;
    // Matched as a part of the error text, so an entry pins the telling words and leaves the rest
    // of the message free.
    std::string errorMentions;
};

class BadCommandLine : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLine, IsRefusedWithAReason) {
    const CommandLineResult result = parseCommandLine(GetParam().args);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find(GetParam().errorMentions), std::string::npos) << result.error;
}

// The large numbers are picked for what wrapping to 32 bits would make of them: 4294967346 would
// become 50, a valid volume, and 4294967296 would become seed 0. The 23-digit seed does not fit
// into 64 bits either. " 5" and "+3" show that a number has to be digits alone, without a leading
// blank or sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLine,
    ::testing::Values(
        BadCase{{"--frobnicate"}, "unknown option \"--frobnicate\""},
        // A path among the options is the one replay to watch.
        BadCase{{"a.replay", "b.replay"}, "\"b.replay\" is one too many"},
        BadCase{{"--replay", "a.replay", "b.replay"}, "\"b.replay\" is one too many"},
        BadCase{{"--record", "a.replay", "b.replay"}, "exclude each other"}, BadCase{{"-x"}, "unknown option \"-x\""},
        BadCase{{"--scale"}, "--scale needs a value"}, BadCase{{"--scale", "17"}, "from 0 to 16"},
        BadCase{{"--scale-mode", "stretch"}, "--scale-mode: \"stretch\" is not auto, integer or fit"},
        BadCase{{"--scale-mode"}, "--scale-mode needs a value"}, BadCase{{"--soundfont", ""}, "empty"},
        BadCase{{"--scale", "2x"}, "\"2x\" is not a whole number"}, BadCase{{"--scale", "-1"}, "--scale"},
        BadCase{{"--music-volume", "101"}, "from 0 to 100"}, BadCase{{"--effects-volume", " 5"}, "--effects-volume"},
        // Numbers that would wrap in a narrower type are refused, not folded.
        BadCase{{"--music-volume", "4294967346"}, "--music-volume"}, BadCase{{"--seed", "4294967296"}, "--seed"},
        BadCase{{"--seed", "99999999999999999999999"}, "--seed"}, BadCase{{"--seed", "+3"}, "--seed"},
        BadCase{{"--data", ""}, "empty"}, BadCase{{"--mute=yes"}, "--mute takes no value"},
        BadCase{{"--record", "a", "--replay", "b"}, "exclude each other"},
        BadCase{{"--replay-link", "u", "--replay", "b"}, "--replay and --replay-link exclude"},
        BadCase{{"--record", "a", "--replay-link=u"}, "--record and --replay-link exclude"}));

TEST(CommandLine, EmptyLeavesEverythingToTheSettings) {
    const CommandLineResult result = parseCommandLine(std::vector<std::string>{});
    ASSERT_TRUE(result.ok());
    const CommandLine& o = result.options;
    EXPECT_FALSE(o.help || o.version);
    // An option that was not given must stay unset instead of holding a default, or it could not
    // be told from one the user chose.
    EXPECT_FALSE(o.dataDir || o.seed || o.recordFile || o.replayFile || o.traceFile);
    EXPECT_TRUE(o.settings.empty());
}

TEST(CommandLine, ReadsEveryOptionInBothSpellings) {
    // Mixes "--name value" with "--name=value". The volumes 0 and 100 are the two ends of the
    // accepted range.
    const CommandLineResult result = parseCommandLine(
        std::vector<std::string>{"--data", "/srv/orq", "--windowed", "--scale=3", "--mute", "--music-volume", "0",
                                 "--effects-volume=100", "--soundfont", "my.sf2", "--seed", "4294967295",
                                 "--replay=run.orqreplay", "--trace", "-", "--scale-mode", "fit"});
    ASSERT_TRUE(result.ok()) << result.error;
    const CommandLine& o = result.options;
    EXPECT_EQ(o.dataDir, "/srv/orq");
    // --windowed has no setting of its own; it is stored as fullscreen turned off. Setting values
    // stay text at this stage.
    EXPECT_EQ(settingOption(o, "fullscreen"), "false");
    EXPECT_EQ(settingOption(o, "window_scale"), "3");
    EXPECT_EQ(settingOption(o, "mute"), "true");
    EXPECT_EQ(settingOption(o, "music_volume"), "0");
    EXPECT_EQ(settingOption(o, "effects_volume"), "100");
    EXPECT_EQ(settingOption(o, "soundfont"), "my.sf2");
    EXPECT_EQ(settingOption(o, "scale_mode"), "fit");
    // The largest seed that fits 32 bits; one more is refused in the table above.
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.replayFile, "run.orqreplay");
    // A lone "-" after --trace is taken as its value, not as an option.
    EXPECT_EQ(o.traceFile, "-");
}

TEST(CommandLine, APathIsAReplayToWatch) {
    // Dropped onto the program or opened from the desktop: the path alone.
    for (const std::string path : {"run.replay", "C:\\Users\\J\xC3\xB6rg\\Desktop\\run 2.replay", "/tmp/a"}) {
        const CommandLineResult result = parseCommandLine(std::vector<std::string>{path});
        ASSERT_TRUE(result.ok()) << result.error;
        // The path must come through byte for byte, including the backslashes, the space and the
        // two-byte UTF-8 letter of the second one.
        EXPECT_EQ(result.options.replayFile, path);
    }
    // Among options, and never an option's value.
    const CommandLineResult among =
        parseCommandLine(std::vector<std::string>{"--trace", "out.jsonl", "run.replay", "--scale", "2"});
    ASSERT_TRUE(among.ok()) << among.error;
    // "out.jsonl" and "2" belong to the options before them, which leaves "run.replay" as the only
    // loose argument.
    EXPECT_EQ(among.options.replayFile, "run.replay");
    EXPECT_EQ(among.options.traceFile, "out.jsonl");
    EXPECT_EQ(settingOption(among.options, "window_scale"), "2");
}

// Both options write the same setting, so the later one replaces the earlier. Both orders are
// tried, because a fixed preference for either option would pass one of them.
TEST(CommandLine, TheLastOfFullscreenAndWindowedWins) {
    EXPECT_EQ(
        settingOption(parseCommandLine(std::vector<std::string>{"--windowed", "--fullscreen"}).options, "fullscreen"),
        "true");
    EXPECT_EQ(
        settingOption(parseCommandLine(std::vector<std::string>{"--fullscreen", "--windowed"}).options, "fullscreen"),
        "false");
}

TEST(CommandLine, HelpAndVersionTexts) {
    EXPECT_TRUE(parseCommandLine(std::vector<std::string>{"--help"}).options.help);
    EXPECT_TRUE(parseCommandLine(std::vector<std::string>{"--version"}).options.version);
    // With a start position of 0, rfind can only match at the very beginning, which makes this a
    // test for a prefix.
    EXPECT_EQ(usageText().rfind("usage: orq", 0), 0u);
    for (const char* option : {"--data", "--scale", "--scale-mode", "--mute", "--seed", "--record", "--replay",
                               "--replay-link", "--trace"}) {
        EXPECT_NE(usageText().find(option), std::string::npos) << option;
    }
    EXPECT_EQ(versionText(), std::string("orq ") + ORQ_VERSION);
}

}  // namespace
