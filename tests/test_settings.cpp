/*
 * Follows the settings from text to disk: parsing over existing values, rewriting one key's line,
 * loading and remembering a file, and the atomic write beneath such saves. A line that cannot be
 * used leaves its setting as it was and is reported by number, which is what most of the parsing
 * cases check. Values are compared mainly as the text settingText gives, so one table can cover
 * flags, numbers, paths and key lists. The file tests each work in a temporary folder and load a
 * SettingsFile before asking it to remember a change.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/settings.h"
#include "support/temp_dir.h"

namespace {

// The parsing cases below rely on these values: a refused line is recognised by the default still
// being there, such as 100 for music_volume.
TEST(Settings, DefaultsKeepTheGameAsItWasMade) {
    const Settings s;
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.windowScale, 0);
    EXPECT_EQ(s.musicVolume, 100);
    EXPECT_EQ(s.effectsVolume, 100);
    EXPECT_FALSE(s.mute);
    EXPECT_EQ(s.soundFont, "");
    EXPECT_EQ(s.stickThreshold, 50);
    const KeyBindings b = s.keyBindings();
    EXPECT_EQ(b[Action::Up], KeyList{Key::Up});
    EXPECT_EQ(b[Action::FireBackward], KeyList{Key::Z});
    EXPECT_EQ(b[Action::FireForward], KeyList{Key::X});
    // The extra parentheses are needed because the preprocessor would take the commas inside the
    // braces as separating macro arguments.
    EXPECT_EQ(b[Action::Start], (KeyList{Key::Z, Key::X, Key::Space, Key::Return, Key::Shift}));
    EXPECT_EQ(b[Action::Pause], (KeyList{Key::P, Key::Pause}));
}

struct LineCase {
    const char* name;
    std::string text;
    std::string key;       // the key whose value is checked
    std::string expected;  // its text after reading
    // Counted from 1, in the order reported; empty means that the text must be read without a
    // complaint.
    std::vector<int> badLines;
};

// GoogleTest finds this by the argument's type and prints the case's name instead of the contents
// of the struct.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class SettingsLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(SettingsLines, ReadOverTheDefaults) {
    const LineCase& c = GetParam();
    // Starts from the defaults in each case, so a value kept after a bad line cannot come from an
    // earlier case.
    Settings s;
    std::vector<SettingsProblem> problems;
    parseSettings(c.text, s, problems);
    EXPECT_EQ(settingText(s, c.key), c.expected);
    std::vector<int> lines;
    for (const auto& p : problems) lines.push_back(p.line);
    // Compares the whole list, so a missing, extra or repeated report fails even when the value is
    // right.
    EXPECT_EQ(lines, c.badLines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsLines,
    ::testing::Values(
        LineCase{"flag", "fullscreen = false\n", "fullscreen", "false", {}},
        LineCase{"flag_words_any_case", "mute=Yes\n", "mute", "true", {}},
        LineCase{"spaces_comments_and_crlf",
                 "# a comment\r\n\r\n  ; another\r\n  music_volume   =  40  \r\n",
                 "music_volume",
                 "40",
                 {}},
        LineCase{"last_line_wins", "effects_volume = 10\neffects_volume = 20\n", "effects_volume", "20", {}},
        LineCase{"bounds_inclusive", "music_volume = 0\nstick_threshold = 100\n", "stick_threshold", "100", {}},
        LineCase{"out_of_range_keeps_default", "music_volume = 101\n", "music_volume", "100", {1}},
        LineCase{"negative_scale", "window_scale = -1\n", "window_scale", "0", {1}},
        LineCase{"not_a_number", "music_volume = loud\n", "music_volume", "100", {1}},
        LineCase{"number_with_tail", "music_volume = 50%\n", "music_volume", "100", {1}},
        LineCase{"not_a_flag", "x\nfullscreen = maybe\n", "fullscreen", "true", {1, 2}},
        LineCase{"unknown_key", "volume = 3\nmute = on\n", "mute", "true", {1}},
        LineCase{
            "value_keeps_inner_spaces_and_hash", "soundfont = /my fonts/#1.sf2\n", "soundfont", "/my fonts/#1.sf2", {}},
        LineCase{"keys_any_case", "key_start = return, keypad5,F1\n", "key_start", "Return, Keypad5, F1", {}},
        LineCase{"keys_empty_means_none", "key_pause =\n", "key_pause", "", {}},
        // A binding that would leave the game unplayable keeps the action's keys.
        LineCase{"keys_empty_start_refused", "key_start =\n", "key_start", "Z, X, Space, Return, Shift", {1}},
        LineCase{"keys_escape_refused", "key_start = Escape\n", "key_start", "Z, X, Space, Return, Shift", {1}},
        // The window turns the keypad's minus into a volume step whatever the bindings.
        LineCase{"keys_keypad_minus_refused", "key_up = KeypadMinus\n", "key_up", "Up", {1}},
        LineCase{"keys_mute_key_refused", "key_fire_forwards = M\n", "key_fire_forwards", "X", {1}},
        LineCase{"keys_volume_key_refused", "key_up = W\nkey_up = W, Minus\n", "key_up", "W", {2}},
        LineCase{"keys_bracket_refused", "key_pause = RightBracket\n", "key_pause", "P, Pause", {1}},
        LineCase{"keys_repeats_kept_once", "key_down = S, s, S\n", "key_down", "S", {}},
        LineCase{"keys_too_many_refused", "key_left = A,B,C,D,E,F,G,H,I,J,K,L,N,O,Q,R,T\n", "key_left", "Left", {1}},
        LineCase{"keys_unknown_name_keeps_default", "key_up = W, Jump\n", "key_up", "Up", {1}},
        LineCase{"byte_order_mark", "\xEF\xBB\xBFkey_fire_forwards = C\n", "key_fire_forwards", "C", {}},
        LineCase{"no_final_newline", "window_scale = 3", "window_scale", "3", {}},
        LineCase{"corrupt_bytes", std::string("\x00\x01=\xff\n\x7f\x80\x81\nmute = 1\n", 17), "mute", "true", {1, 2}}));

// Changes a flag, two numbers, a path and a key list from their defaults, so a key that is dropped
// in writing or reading shows up as a default. Keys left unchanged are still written and read
// without a problem.
TEST(Settings, EveryKeyRoundTripsThroughItsText) {
    Settings changed;
    changed.fullscreen = false;
    changed.windowScale = 2;
    changed.musicVolume = 30;
    changed.soundFont = "/x.sf2";
    changed.keyPause = {Key::F1, Key::Backspace};
    std::string text;
    // Goes by settingNames(), so a new key is included without a change here.
    for (std::string_view name : settingNames()) {
        text += std::string(name) + " = " + settingText(changed, name) + "\n";
    }
    Settings back;
    std::vector<SettingsProblem> problems;
    parseSettings(text, back, problems);
    EXPECT_TRUE(problems.empty());
    for (std::string_view name : settingNames()) EXPECT_EQ(settingText(back, name), settingText(changed, name)) << name;
}

TEST(Settings, TemplateReadsAsTheDefaultsAndNamesEveryKey) {
    const std::string text = settingsTemplate();
    // The newline and "# " require the key to open a commented line of its own, and the " =" keeps
    // it from matching the start of a longer key.
    for (std::string_view name : settingNames())
        EXPECT_NE(text.find("\n# " + std::string(name) + " ="), std::string::npos);
    Settings s;
    s.mute = true;  // the template sets nothing: every key is commented out
    std::vector<SettingsProblem> problems;
    parseSettings(text, s, problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_TRUE(s.mute);
}

// Works on the text alone and does not check it, so the comment and the line "bogus" come through
// unchanged.
TEST(Settings, WithSettingReplacesOnlyTheKeysLine) {
    const std::string text = "# mine\nmute = false\n# fullscreen = true\nbogus\nmusic_volume = 5\n";
    EXPECT_EQ(withSetting(text, "music_volume", "60"),
              "# mine\nmute = false\n# fullscreen = true\nbogus\nmusic_volume = 60\n");
    // A commented default is taken over in its place.
    EXPECT_EQ(withSetting(text, "fullscreen", "false"),
              "# mine\nmute = false\nfullscreen = false\nbogus\nmusic_volume = 5\n");
    // A key with no line at all goes to the end, also after a last line without newline.
    EXPECT_EQ(withSetting("mute = true", "window_scale", "2"), "mute = true\nwindow_scale = 2\n");
}

TEST(SettingsFile, MissingFileGivesDefaultsAndAChangeWritesTheTemplateWithIt) {
    TempDir dir;
    const std::string path = dir.file("orq/settings.ini");
    SettingsFile file = SettingsFile::load(path);
    EXPECT_TRUE(file.stored.fullscreen);
    EXPECT_FALSE(std::filesystem::exists(path));  // reading never writes

    Settings current;
    current.fullscreen = false;
    current.mute = true;  // as if from the command line: not remembered
    // Names the one key to be saved. The other difference in current, mute, must not reach the
    // file.
    ASSERT_TRUE(file.remember(current, "fullscreen"));
    const SettingsFile again = SettingsFile::load(path);
    EXPECT_FALSE(again.stored.fullscreen);
    EXPECT_FALSE(again.stored.mute);
    // The first save starts from the template, so the keys that were not changed are still there
    // as commented defaults.
    EXPECT_NE(again.text.find("# music_volume = 100"), std::string::npos);
}

TEST(SettingsFile, ChangeKeepsThePlayersLinesAndBadLines) {
    TempDir dir;
    const std::string path = dir.write("settings.ini", "# my pad is old\nstick_threshold = 80\nwhat is this\n");
    // Bad lines are reported on stderr during load, so the capture has to begin before it and be
    // collected after it.
    testing::internal::CaptureStderr();
    SettingsFile file = SettingsFile::load(path);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("line 3"), std::string::npos) << said;
    EXPECT_EQ(file.stored.stickThreshold, 80);

    // Starts from what was loaded, so music_volume is the one difference from the file.
    Settings current = file.stored;
    current.musicVolume = 70;
    ASSERT_TRUE(file.remember(current, "music_volume"));
    // Comparing the whole file shows that the unreadable third line is kept and that the key,
    // which had no line, is added at the end.
    EXPECT_EQ(readWholeFile(path), "# my pad is old\nstick_threshold = 80\nwhat is this\nmusic_volume = 70\n");
}

TEST(SettingsFile, FloodOfBadLinesIsCutShort) {
    TempDir dir;
    std::string junk;
    for (int i = 0; i < 50; ++i) junk += "junk\n";
    const std::string path = dir.write("settings.ini", junk);
    testing::internal::CaptureStderr();
    SettingsFile::load(path);
    const std::string said = testing::internal::GetCapturedStderr();
    // Of the 50 bad lines the first 10 are reported one by one, and the other 50 - 10 = 40 are
    // summed up in a single message.
    EXPECT_NE(said.find("line 10:"), std::string::npos);
    EXPECT_EQ(said.find("line 11:"), std::string::npos);
    EXPECT_NE(said.find("40 more bad lines"), std::string::npos) << said;
}

TEST(SettingsFile, UnreadableFileGivesDefaults) {
    TempDir dir;
    std::filesystem::create_directories(dir.path / "settings.ini");  // a folder where the file should be
    testing::internal::CaptureStderr();
    const SettingsFile file = SettingsFile::load(dir.file("settings.ini"));
    // A path that exists but cannot be read is reported, and loading still returns a usable object
    // with the defaults.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot read"), std::string::npos);
    EXPECT_TRUE(file.stored.fullscreen);
}

TEST(AtomicWrite, ReplacesTheFileByRenameAndLeavesNoTemporary) {
    TempDir dir;
    const std::string path = dir.write("settings.ini", "old and longer text\n");
    // A second name for the old file sees the old text after the write: the
    // new text went to a new file, the old one was never truncated.
    const std::string link = dir.file("old-name");
    // A hard link is a second name for the same file data, so truncating the file in place would
    // show through it. The :: is needed because the local string hides the function of the same
    // name.
    ASSERT_EQ(::link(path.c_str(), link.c_str()), 0);
    std::string error;
    ASSERT_TRUE(writeFileAtomically(path, "new\n", error)) << error;
    EXPECT_EQ(readWholeFile(path), "new\n");
    EXPECT_EQ(readWholeFile(link), "old and longer text\n");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path)) ++entries;
    // Just settings.ini and old-name; a temporary file left behind would make it three.
    EXPECT_EQ(entries, 2);
}

TEST(AtomicWrite, FailureLeavesNothingAndSaysWhy) {
    TempDir dir;
    const std::string blocker = dir.write("plain-file", "x");
    std::string error;
    // A regular file stands where a folder is needed, so the write fails whatever rights the user
    // running the test has, which a read-only folder would not ensure for root.
    EXPECT_FALSE(writeFileAtomically(blocker + "/orq/settings.ini", "text", error));
    EXPECT_FALSE(error.empty());
    // The file in the way must not be replaced by a folder or emptied in the attempt.
    EXPECT_EQ(readWholeFile(blocker), "x");
}

}  // namespace
