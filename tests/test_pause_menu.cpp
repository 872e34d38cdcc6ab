#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/settings.h"
#include "menu/overlay.h"
#include "menu/pause_menu.h"
#include "platform/text/hud_text.h"
#include "platform/video/kept_rows.h"
#include "support/menu_presses.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct MenuCase {
    const char* name;
    bool onTitle;
    std::string presses;  // as press() reads them
    PauseMenu::Command command;
    PauseMenu::Page page;
    const char* under;                 // the entry under the cursor at the end
    std::vector<std::string> changed;  // every setting changed, in order
    std::vector<std::string> values;   // "key=value" after it all
    const char* note = nullptr;        // the line under the entries, when it matters
};

void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

class MenuNavigation : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MenuNavigation, EndsWhereThePressesLeadIt) {
    const MenuCase& c = GetParam();
    PauseMenu menu;
    Settings s;
    menu.open(c.onTitle);
    PauseMenu::Command command = PauseMenu::Command::None;
    std::vector<std::string> changed;
    for (char p : c.presses) {
        const auto out = menu.handle(press(p), s, {});
        for (auto name : out.changed) changed.emplace_back(name);
        if (out.command != PauseMenu::Command::None) command = out.command;
    }
    EXPECT_EQ(command, c.command);
    EXPECT_EQ(menu.page(), c.page);
    EXPECT_EQ(menu.current(), c.under);
    EXPECT_EQ(changed, c.changed);
    for (const std::string& v : c.values) {
        const auto eq = v.find('=');
        EXPECT_EQ(settingText(s, v.substr(0, eq)), v.substr(eq + 1)) << v;
    }
    if (c.note) { EXPECT_EQ(menu.note(), c.note); }
}

using Command = PauseMenu::Command;
using Page = PauseMenu::Page;

// The main page: Resume, Music volume, Effects volume, Mute, Display,
// Controls, Replays, Back to title, Quit. Display: Full screen, Window size,
// Scale, Back. Controls: the eight actions, Defaults, Back.
INSTANTIATE_TEST_SUITE_P(
    Table, MenuNavigation,
    ::testing::Values(
        MenuCase{"opens_on_resume", false, "", Command::None, Page::Main, "Resume", {}, {}},
        MenuCase{"resume_chosen", false, "C", Command::Resume, Page::Main, "Resume", {}, {}},
        MenuCase{"title_closes_instead", true, "C", Command::Resume, Page::Main, "Close", {}, {}},
        MenuCase{"pause_key_closes", false, "DDP", Command::Resume, Page::Main, "Effects volume", {}, {}},
        MenuCase{"up_from_resume_does_not_reach_quit", false, "UC", Command::Resume, Page::Main, "Resume", {}, {}},
        MenuCase{"down_from_quit_comes_round", false, "DDDDDDDDD", Command::None, Page::Main, "Resume", {}, {}},
        MenuCase{"quit_asks_first", false, "DDDDDDDDC", Command::None, Page::ConfirmQuit, "No", {}, {}},
        MenuCase{"quit_question_does_not_wrap", false, "DDDDDDDDCU", Command::None, Page::ConfirmQuit, "No", {}, {}},
        MenuCase{"quit_no", false, "DDDDDDDDCC", Command::None, Page::Main, "Quit", {}, {}},
        MenuCase{"quit_yes", false, "DDDDDDDDCDC", Command::Quit, Page::ConfirmQuit, "Yes, quit", {}, {}},
        MenuCase{"title_quit_asks_too", true, "DDDDDDDC", Command::None, Page::ConfirmQuit, "No", {}, {}},
        MenuCase{"music_two_steps_down",
                 false,
                 "DLL",
                 Command::None,
                 Page::Main,
                 "Music volume",
                 {"music_volume", "music_volume"},
                 {"music_volume=80"}},
        MenuCase{"effects_cannot_pass_100",
                 false,
                 "DDR",
                 Command::None,
                 Page::Main,
                 "Effects volume",
                 {},
                 {"effects_volume=100"}},
        MenuCase{"mute_chosen", false, "DDDC", Command::None, Page::Main, "Mute", {"mute"}, {"mute=true"}},
        MenuCase{"volume_unmutes",
                 false,
                 "DDDCULL",
                 Command::None,
                 Page::Main,
                 "Effects volume",
                 {"mute", "effects_volume", "mute", "effects_volume"},
                 {"mute=false", "effects_volume=80"}},
        MenuCase{"display_window",
                 false,
                 "DDDDCC",
                 Command::None,
                 Page::Display,
                 "Full screen",
                 {"fullscreen"},
                 {"fullscreen=false"}},
        MenuCase{"window_size_goes_round_fit_and_the_multiples_that_fit",
                 false,
                 "DDDDCDRRL",
                 Command::None,
                 Page::Display,
                 "Window size",
                 {"window_scale", "window_scale", "window_scale"},
                 {"window_scale=1"}},
        MenuCase{"scale_cycles_both_ways",
                 false,
                 "DDDDCDDRRL",
                 Command::None,
                 Page::Display,
                 "Scale",
                 {"scale_mode", "scale_mode", "scale_mode"},
                 {"scale_mode=integer"}},
        MenuCase{"display_back_by_wrapping", false, "DDDDCUC", Command::None, Page::Main, "Display", {}, {}},
        MenuCase{"pad_b_goes_back", false, "DDDDDCB", Command::None, Page::Main, "Controls", {}, {}},
        MenuCase{"escape_on_a_page_goes_back", false, "DDDDDCDQ", Command::None, Page::Main, "Controls", {}, {}},
        MenuCase{"escape_on_the_main_page_closes", false, "DDQ", Command::Resume, Page::Main, "Effects volume", {}, {}},
        MenuCase{"escape_at_the_question_goes_back", false, "DDDDDDDDCQ", Command::None, Page::Main, "Quit", {}, {}},
        MenuCase{"escape_at_the_prompt_keeps_the_keys",
                 false,
                 "DDDDDCCQ",
                 Command::None,
                 Page::Controls,
                 "Up",
                 {},
                 {"key_up=Up"},
                 ""},
        MenuCase{"bind_up_to_w", false, "DDDDDCCK", Command::None, Page::Controls, "Up", {"key_up"}, {"key_up=W"}},
        MenuCase{"m_is_refused_then_w_taken",
                 false,
                 "DDDDDCCEK",
                 Command::None,
                 Page::Controls,
                 "Up",
                 {"key_up"},
                 {"key_up=W", "mute=false"}},
        MenuCase{"pad_b_keeps_the_key", false, "DDDDDCCBK", Command::None, Page::Controls, "Up", {}, {"key_up=Up"}},
        // P is one of the pause keys: it moves, Pause stays.
        MenuCase{"clash_moves_the_key",
                 false,
                 "DDDDDCDDDDDCp",
                 Command::None,
                 Page::Controls,
                 "Fire forwards",
                 {"key_fire_forwards", "key_pause"},
                 {"key_fire_forwards=P", "key_pause=Pause", "key_fire_backwards=Z"},
                 "P now fires forwards; Pause opens the menu"},
        // Z is all that fires backwards: the two swap. Start keeps both.
        MenuCase{"clash_swaps_the_keys",
                 false,
                 "DDDDDCDDDDDCz",
                 Command::None,
                 Page::Controls,
                 "Fire forwards",
                 {"key_fire_forwards", "key_fire_backwards"},
                 {"key_fire_forwards=Z", "key_fire_backwards=X", "key_start=Z, X, Space, Return, Shift"},
                 "Z now fires forwards; X fires backwards"},
        MenuCase{"clash_swaps_directions",
                 false,
                 "DDDDDCDCu",
                 Command::None,
                 Page::Controls,
                 "Down",
                 {"key_down", "key_up"},
                 {"key_down=Up", "key_up=Down"},
                 "Up now moves down; Down moves up"},
        MenuCase{"bind_then_defaults",
                 false,
                 "DDDDDCCKUUC",
                 Command::None,
                 Page::Controls,
                 "Defaults",
                 {"key_up", "key_up"},
                 {"key_up=Up"}},
        MenuCase{"back_to_title_asks_first",
                 false,
                 "DDDDDDDC",
                 Command::None,
                 Page::ConfirmTitle,
                 "No, go on playing",
                 {},
                 {}},
        MenuCase{"back_to_title_no", false, "DDDDDDDCC", Command::None, Page::Main, "Back to title", {}, {}},
        MenuCase{"back_to_title_yes",
                 false,
                 "DDDDDDDCDC",
                 Command::BackToTitle,
                 Page::ConfirmTitle,
                 "Yes, back to the title",
                 {},
                 {}},
        MenuCase{"title_has_no_back_to_title", true, "DDDDDDD", Command::None, Page::Main, "Quit", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MenuTitles, NameTheMenuAndEachPage) {
    PauseMenu menu;
    menu.open(false);
    EXPECT_EQ(menu.title(), "PAUSED");
    menu.open(true);
    EXPECT_EQ(menu.title(), "OPTIONS");
    Settings s;
    for (const auto& [presses, title] :
         {std::pair{"DDDDC", "DISPLAY"}, std::pair{"DDDDDC", "CONTROLS"}, std::pair{"DDDDDDC", "REPLAYS"}}) {
        menu.open(false);
        for (char p : std::string(presses)) menu.handle(press(p), s, {});
        EXPECT_EQ(menu.title(), title);
    }
}

TEST(MenuKeys, TheSoundKeysAndEscapeCannotBeBound) {
    for (Key k : {Key::Escape, Key::M, Key::Minus, Key::Equals, Key::LeftBracket, Key::RightBracket, Key::KeypadMinus,
                  Key::KeypadPlus}) {
        EXPECT_TRUE(reservedKey(k)) << keyName(k);
    }
    for (Key k : {Key::W, Key::Tab, Key::P, Key::Return, Key::Period}) EXPECT_FALSE(reservedKey(k)) << keyName(k);
}

TEST(KeyHint, SaysTheKeysInUse) {
    EXPECT_EQ(keyHintText(KeyBindings{}), "Z back \xB7 X forward \xB7 arrows move \xB7 P menu \xB7 Esc quit");
    KeyBindings mine;
    mine[Action::Up] = {Key::W};
    mine[Action::FireBackward] = {Key::J};
    EXPECT_EQ(keyHintText(mine), "J back \xB7 X forward \xB7 W/Left/Down/Right move \xB7 P menu \xB7 Esc quit");
}

TEST(Overlay, ANoteLastsASecondAndAHalf) {
    Overlay overlay;
    // Passing the time in lets the test check both sides of the limit without waiting: the text is
    // there at 1499 ms and gone at exactly 1500.
    const auto t0 = Overlay::Clock::time_point{} + std::chrono::hours(1);
    overlay.note("Music 60 %", t0);
    EXPECT_EQ(overlay.currentNote(t0 + std::chrono::milliseconds(1499)), "Music 60 %");
    EXPECT_TRUE(overlay.stale(t0 + std::chrono::milliseconds(1499)));
    EXPECT_EQ(overlay.currentNote(t0 + std::chrono::milliseconds(1500)), "");
}

// The window draws the overlay over the game's own picture and puts back the
// rows it said it would cover: a pixel changed outside them would stay in
// the picture. Each case is one mix of what the overlay shows.
struct OverlayShows {
    const char* name;
    const char* note;
    const char* replayMark;
    const char* keyHint;
};

void PrintTo(const OverlayShows& c, std::ostream* os) { *os << c.name; }

class OverlayRows : public ::testing::TestWithParam<OverlayShows> {};

TEST_P(OverlayRows, TheDrawingStaysInTheRowsItNamesAndTheyComeBack) {
    const OverlayShows& c = GetParam();
    Overlay overlay;
    overlay.note(c.note);
    overlay.setReplayMark(c.replayMark);
    overlay.setKeyHint(c.keyHint);
    Surface picture(640, 480);
    // Each pixel differs from its neighbour by 1 across and 3 down, so a row put back in the wrong
    // place would be seen. The largest value, 0x8410 + 639 + 479 * 3 = 35884, still fits in 16
    // bits.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) picture.setPixel(x, y, static_cast<uint16_t>(0x8410 + x + y * 3));
    const Surface before = [&] {
        Surface copy(640, 480);
        copy.bltFast(0, 0, picture, {0, 0, 640, 480}, false);
        return copy;
    }();
    // The order matters: the rows are asked for and saved before drawOver, because saving them
    // afterwards would keep the overlay's own pixels and restore would put those back.
    const std::vector<RowBand> rows = overlay.rowsDrawn();
    KeptRows kept;
    kept.keep(picture, rows);
    overlay.drawOver(picture);
    int changed = 0;
    for (int y = 0; y < 480; ++y) {
        // A band includes its top row and excludes its bottom, so one from 10 to 20 covers rows 10
        // to 19.
        const bool named = std::any_of(rows.begin(), rows.end(), [y](RowBand b) { return y >= b.top && y < b.bottom; });
        for (int x = 0; x < 640; ++x) {
            if (picture.pixel(x, y) == before.pixel(x, y)) continue;
            ++changed;
            ASSERT_TRUE(named) << "row " << y << " changed but is not named";
        }
    }
    // A zero width for M is taken as a missing font. Only the pixel count is skipped then; the
    // checks on the rows and on the restored picture run either way.
    if (HudText().width("M") > 0) {
        EXPECT_GT(changed, 100);  // without the font only the boxes show
    }
    kept.restore(picture);
    // Compares the whole picture and not just the bands, so restore must not disturb other rows
    // either.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(picture.pixel(x, y), before.pixel(x, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Table, OverlayRows,
                         ::testing::Values(OverlayShows{"key_hint", "", "", "Z/X fire \xB7 arrows move"},
                                           OverlayShows{"note_over_the_hint", "Music 60 %", "", "Z/X fire"},
                                           OverlayShows{"replay_and_note", "Effects 20 %", "REPLAY x4", ""},
                                           OverlayShows{"all_three", "Muted", "REPLAY", "Tab options"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The menu through the runner's input script: it opens in a stage with P,
// on the title with Tab or the pad's Select, and what it changes is in the
// settings file afterwards.
int runHeadless(const std::string& arguments) {
    // The arguments reach the shell as they stand, so each path in them must be free of spaces.
    // Error output is dropped, and a failed run shows only through its status.
    const std::string command =
        std::string(ORQ_HEADLESS) + " --data " + ORQ_DATA_DIR + " " + arguments + " 2>/dev/null";
    return std::system(command.c_str());
}

std::string fileText(const std::string& path) {
    // A file that cannot be opened yields an empty string and no error.
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct ScriptCase {
    const char* name;
    const char* script;  // after "10 return\n11 -\n", which starts stage 1
    int frames;
    std::vector<std::string> lines;    // in the settings file afterwards
    std::vector<std::string> inTrace;  // parts of the trace
    std::vector<std::string> notInTrace;
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class MenuScript : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(MenuScript, ChangesTheSettingsFile) {
    const ScriptCase& c = GetParam();
    TempDir dir;
    const std::string settings = dir.file("settings.ini");
    // Each script line gives a frame and the key held from that frame on; a dash lets go. The
    // shared opening presses Return at frame 10 and releases it at 11.
    const std::string input = dir.write("input.txt", std::string("10 return\n11 -\n") + c.script);
    const std::string trace = dir.file("trace.jsonl");
    ASSERT_EQ(runHeadless("--frames " + std::to_string(c.frames) + " --seed 3 --settings " + settings + " --input " +
                          input + " --state --trace " + trace),
              0);
    const std::string text = fileText(settings);
    // The newlines on both sides demand a whole line, so music_volume = 80 is not found inside
    // music_volume = 800 or in a longer key ending with the same words.
    for (const std::string& line : c.lines)
        EXPECT_NE(text.find("\n" + line + "\n"), std::string::npos) << line << "\n" << text;
    const std::string events = fileText(trace);
    for (const std::string& part : c.inTrace) EXPECT_NE(events.find(part), std::string::npos) << part;
    for (const std::string& part : c.notInTrace) EXPECT_EQ(events.find(part), std::string::npos) << part;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MenuScript,
    ::testing::Values(
        // P at 100; down to the music, two steps down; down twice to Mute,
        // chosen; P again closes, and the stage goes on. The trace counts
        // the game's frames, as the window's does: none while the menu is
        // open (the 14 passes from 100), so the 300th pass is frame 286.
        ScriptCase{"volumes_and_mute",
                   "100 p\n101 -\n102 down\n103 -\n104 left\n105 -\n106 left\n107 -\n108 down\n109 -\n110 down\n"
                   "111 -\n112 return\n113 -\n114 p\n115 -\n",
                   300,
                   {"music_volume = 80", "mute = true"},
                   {"\"frame\":286,\"event\":\"state\",\"scene\":0"},
                   {}},
        // Controls, Up, then W; in play W climbs.
        ScriptCase{"binding",
                   "100 p\n101 -\n102 down\n103 -\n104 down\n105 -\n106 down\n107 -\n108 down\n109 -\n110 down\n111 "
                   "-\n112 return\n113 -\n114 return\n115 -\n116 w\n117 -\n118 p\n119 -\n",
                   200,
                   {"key_up = W"},
                   {},
                   {}},
        // The pad alone: Start opens, the d-pad moves, A chooses Back to
        // title and then Yes: the restart comes after frame 99, the last
        // before the menu.
        ScriptCase{"pad_back_to_title",
                   "100 jstart\n101 -\n102 jdown\n103 -\n104 jdown\n105 -\n106 jdown\n107 -\n108 jdown\n109 -\n110 "
                   "jdown\n111 -\n112 jdown\n113 -\n114 jdown\n115 -\n116 j1\n117 -\n118 jdown\n119 -\n120 j1\n121 -\n",
                   200,
                   {},
                   {"{\"frame\":99,\"event\":\"restart\"}", "\"frame\":179,\"event\":\"state\",\"scene\":4"},
                   {}},
        // Quit asks first: No goes on playing; Yes ends the run at once.
        ScriptCase{
            "quit_asks",
            "100 p\n101 -\n102 down\n103 -\n104 down\n105 -\n106 down\n107 -\n108 down\n109 -\n110 down\n111 -\n112 "
            "down\n113 -\n114 down\n115 -\n116 down\n117 -\n118 return\n119 -\n120 return\n121 -\n122 p\n123 -\n220 "
            "p\n221 -\n222 down\n223 -\n224 down\n225 -\n226 down\n227 -\n228 down\n229 -\n230 down\n231 -\n232 "
            "down\n233 -\n234 down\n235 -\n236 down\n237 -\n238 return\n239 -\n240 down\n241 -\n242 return\n243 -\n",
            300,
            {},
            // No frame runs while the menu is open: pass 200 is frame 178,
            // and the run ends in the second menu, after frame 197.
            {"\"frame\":178,\"event\":\"state\",\"scene\":0", "\"event\":\"quit\",\"code\":0"},
            {"\"frame\":198,"}},
        // Escape at "press a key" cancels it, on Controls goes back to the
        // main page, there closes the menu; the stage goes on, and Escape
        // in play quits.
        ScriptCase{
            "escape_steps_back_out_of_the_menu",
            "100 p\n101 -\n102 down\n103 -\n104 down\n105 -\n106 down\n107 -\n108 down\n109 -\n110 down\n111 -\n112 "
            "return\n113 -\n114 return\n115 -\n116 escape\n117 -\n118 escape\n119 -\n120 escape\n121 -\n230 escape\n",
            300,
            {},
            {"\"frame\":200,\"event\":\"state\",\"scene\":0", "\"event\":\"quit\",\"code\":0"},
            {"\"frame\":240,"}},
        // Tab opens the menu in a stage too, and closes it.
        ScriptCase{"tab_in_a_stage",
                   "100 tab\n101 -\n102 down\n103 -\n104 left\n105 -\n106 tab\n107 -\n",
                   200,
                   {"music_volume = 90"},
                   {"\"frame\":194,\"event\":\"state\",\"scene\":0"},  // six passes in the menu
                   {}},
        // Fire forwards bound to Z: Z was all Fire backwards had, so it takes X.
        ScriptCase{"clash_swapped",
                   "100 p\n101 -\n102 down\n103 -\n104 down\n105 -\n106 down\n107 -\n108 down\n109 -\n110 down\n111 "
                   "-\n112 return\n113 -\n114 down\n115 -\n116 down\n117 -\n118 down\n119 -\n120 down\n121 -\n122 "
                   "down\n123 -\n124 return\n125 -\n126 z\n127 -\n128 p\n129 -\n",
                   200,
                   {"key_fire_forwards = Z", "key_fire_backwards = X"},
                   {},
                   {}},
        // Fire forwards bound to P, one of the two pause keys: Pause stays.
        ScriptCase{"clash_moved",
                   "100 p\n101 -\n102 down\n103 -\n104 down\n105 -\n106 down\n107 -\n108 down\n109 -\n110 down\n111 "
                   "-\n112 return\n113 -\n114 down\n115 -\n116 down\n117 -\n118 down\n119 -\n120 down\n121 -\n122 "
                   "down\n123 -\n124 return\n125 -\n126 p\n127 -\n128 escape\n129 -\n130 escape\n131 -\n",
                   200,
                   {"key_fire_forwards = P", "key_pause = Pause"},
                   {},
                   {}},
        // Fire backwards bound to Return, then Up to Return: Return still
        // chooses in the menu, the arrows still move, and Defaults puts the
        // keys back.
        ScriptCase{
            "menu_keys_survive_any_binding",
            "100 p\n101 -\n102 down\n103 -\n104 down\n105 -\n106 down\n107 -\n108 down\n109 -\n110 down\n111 -\n112 "
            "return\n113 -\n114 down\n115 -\n116 down\n117 -\n118 down\n119 -\n120 down\n121 -\n122 return\n123 -\n124 "
            "return\n125 -\n126 up\n127 -\n128 up\n129 -\n130 up\n131 -\n132 up\n133 -\n134 return\n135 -\n136 "
            "return\n137 -\n138 down\n139 -\n140 down\n141 -\n142 down\n143 -\n144 down\n145 -\n146 down\n147 -\n148 "
            "down\n149 -\n150 down\n151 -\n152 down\n153 -\n154 return\n155 -\n156 escape\n157 -\n158 escape\n159 -\n",
            300,
            {"key_up = Up", "key_fire_backwards = Z"},
            {},
            {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Tab and the pad's Select open the menu on the title; closing it with a
// start key does not start the game until that key is let go and pressed again.
TEST(MenuScriptTitle, OpensWithTabOrSelectAndLeavesTheTitleAsItWas) {
    for (const char* open : {"tab", "jback"}) {
        SCOPED_TRACE(open);
        TempDir dir;
        const std::string settings = dir.file("settings.ini");
        const std::string input = dir.write("input.txt", std::string("20 ") + open +
                                                             "\n21 -\n22 down\n23 -\n24 left\n25 -\n26 up\n27 -\n"
                                                             "28 return\n40 -\n60 return\n61 -\n");
        const std::string trace = dir.file("trace.jsonl");
        ASSERT_EQ(
            runHeadless("--frames 100 --seed 3 --settings " + settings + " --input " + input + " --trace " + trace), 0);
        EXPECT_NE(fileText(settings).find("\nmusic_volume = 90\n"), std::string::npos);
        const std::string events = fileText(trace);
        EXPECT_EQ(events.find("\"frame\":28,\"event\":\"scene\""), std::string::npos) << "Return left the menu only";
        // Pass 60 is frame 40: none ran while the menu was open (from pass
        // 20) or while Return was still held after it (to pass 40).
        EXPECT_NE(events.find("{\"frame\":40,\"event\":\"scene\",\"from\":0,\"to\":0}"), std::string::npos) << events;
    }
}

}  // namespace

namespace {

// The title's line of keys is drawn over the window's picture only: the
// runner's shots of the title are the design's, with it on or off.
TEST(KeyHint, NeverInTheRunnersPictures) {
    TempDir dir;
    const std::string on = dir.write("on.ini", "show_key_hint = true\n");
    const std::string off = dir.write("off.ini", "show_key_hint = false\n");
    ASSERT_EQ(runHeadless("--frames 40 --seed 3 --settings " + on + " --shot 30:" + dir.file("on.bmp")), 0);
    ASSERT_EQ(runHeadless("--frames 40 --seed 3 --settings " + off + " --shot 30:" + dir.file("off.bmp")), 0);
    ASSERT_EQ(runHeadless("--frames 40 --seed 3 --shot 30:" + dir.file("none.bmp")), 0);
    const std::string shot = fileText(dir.file("on.bmp"));
    // Missing shots read as empty strings and would compare equal, so the first one must have
    // content.
    EXPECT_FALSE(shot.empty());
    // Comparing inside EXPECT_TRUE keeps the bytes of the bitmaps out of the failure message,
    // where EXPECT_EQ would print them.
    EXPECT_TRUE(shot == fileText(dir.file("off.bmp")));
    EXPECT_TRUE(shot == fileText(dir.file("none.bmp")));
}

}  // namespace
