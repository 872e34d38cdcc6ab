/*
 * Checks that a command-line option beats the stored setting, and that the stored value holds when
 * the option is absent. Each table row gives arguments, a function that sets a conflicting value
 * and a predicate for the option's value; one shared body passes them through parseCommandLine and
 * then withOverrides. A separate test covers settings that no option named.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config/overrides.h"

namespace {

// A stored setting that differs from what the option asks, so the test sees which one wins.
struct OverrideCase {
    const char* name;
    std::vector<std::string> args;
    // Must set a value that fromOption rejects, or the check without options fails: scale stores 2
    // where the option asks for 3.
    std::function<void(Settings&)> stored;
    std::function<bool(const Settings&)> fromOption;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OverrideCase.
void PrintTo(const OverrideCase& c, std::ostream* os) { *os << c.name; }

class Overrides : public ::testing::TestWithParam<OverrideCase> {};

TEST_P(Overrides, OptionWinsOverTheFile) {
    const OverrideCase& c = GetParam();
    Settings stored;
    c.stored(stored);
    const CommandLineResult line = parseCommandLine(c.args);
    ASSERT_TRUE(line.ok()) << line.error;
    // Both calls share one stored object, so the second check also fails if the first call wrote
    // the option into it.
    EXPECT_TRUE(c.fromOption(withOverrides(stored, line.options)));
    // Without the option the file's value holds.
    EXPECT_FALSE(c.fromOption(withOverrides(stored, CommandLine{})));
}

// The music_volume row asks for 0 over a stored 70, so a zero must count as given, not as absent.
INSTANTIATE_TEST_SUITE_P(
    Table, Overrides,
    ::testing::Values(
        OverrideCase{"windowed",
                     {"--windowed"},
                     [](Settings& s) { s.fullscreen = true; },
                     [](const Settings& s) { return !s.fullscreen; }},
        OverrideCase{"fullscreen",
                     {"--fullscreen"},
                     [](Settings& s) { s.fullscreen = false; },
                     [](const Settings& s) { return s.fullscreen; }},
        OverrideCase{"scale",
                     {"--scale", "3"},
                     [](Settings& s) { s.windowScale = 2; },
                     [](const Settings& s) { return s.windowScale == 3; }},
        OverrideCase{"scale_mode",
                     {"--scale-mode=integer"},
                     [](Settings& s) { s.scaleMode = ScaleMode::Fit; },
                     [](const Settings& s) { return s.scaleMode == ScaleMode::Integer; }},
        OverrideCase{"mute", {"--mute"}, [](Settings& s) { s.mute = false; }, [](const Settings& s) { return s.mute; }},
        OverrideCase{"music_volume",
                     {"--music-volume", "0"},
                     [](Settings& s) { s.musicVolume = 70; },
                     [](const Settings& s) { return s.musicVolume == 0; }},
        OverrideCase{"effects_volume",
                     {"--effects-volume", "40"},
                     [](Settings& s) { s.effectsVolume = 90; },
                     [](const Settings& s) { return s.effectsVolume == 40; }},
        OverrideCase{"soundfont",
                     {"--soundfont", "b.sf2"},
                     [](Settings& s) { s.soundFont = "a.sf2"; },
                     [](const Settings& s) { return s.soundFont == "b.sf2"; }}));

TEST(Overrides, LeaveTheOtherSettingsAlone) {
    Settings stored;
    stored.musicVolume = 30;
    // W and 30 differ from the defaults, Up and 100, so a result built from fresh Settings would
    // fail.
    stored.keyUp = {Key::W};
    const Settings s = withOverrides(stored, parseCommandLine({"--mute"}).options);
    EXPECT_EQ(s.musicVolume, 30);
    EXPECT_EQ(s.keyUp, KeyList{Key::W});
}

}  // namespace
