/*
 * Checks the way from a pad's raw axes and buttons to the state the game reads. The first half
 * feeds tables of values to the plain conversion functions for controllers, joysticks and
 * thresholds. The second half plugs virtual pads into SDL: a test changes the pad, sdl.pump()
 * carries the change through SdlGamepad into the LatchedInput, and the test reads it from there. A
 * change counts only after a pump, and a press stays latched until it is read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "platform/input/pad_reading.h"
#include "platform/input/sdl_gamepad.h"
#include "platform/input/virtual_pad.h"
#include "support/temp_dir.h"

namespace {

// Axes run from 0 to 65535. A centred result is 32767, while a raw joystick axis at rest is 0 +
// 32768 = 32768, one higher.
constexpr uint32_t kCentre = 32767;

struct ControllerCase {
    const char* name;
    ControllerReading pad;
    int threshold;
    uint32_t x, y;
};

// GoogleTest finds this by the type's namespace and prints the case's name on a failure instead of
// its bytes.
void PrintTo(const ControllerCase& c, std::ostream* os) { *os << c.name; }

class ControllerStick : public ::testing::TestWithParam<ControllerCase> {};

TEST_P(ControllerStick, CountsBeyondTheThreshold) {
    const ControllerCase& c = GetParam();
    // 1 is no expected result in the table, so an axis the function leaves unset fails the test.
    uint32_t x = 1, y = 1;
    controllerAxes(c.pad, c.threshold, x, y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
}

ControllerReading stick(int16_t x, int16_t y) {
    ControllerReading pad;
    pad.stickX = x;
    pad.stickY = y;
    return pad;
}

ControllerReading dpadUpLeft() {
    ControllerReading pad;
    pad.dpadUp = pad.dpadLeft = true;
    return pad;
}

// The threshold is a percentage of 32767, rounded down, and reaching it is enough: 50 % is 16383,
// so 16383 counts and 16382 does not. A round gate's diagonal is 32767 * 0.707 = 23170 on each
// axis, beyond 50 % but short of 80 % (26213). At threshold 0 a stick exactly at rest still reads
// as centred, while a deflection of 1 counts as full.
INSTANTIATE_TEST_SUITE_P(
    Table, ControllerStick,
    ::testing::Values(ControllerCase{"resting", stick(0, 0), 50, kCentre, kCentre},
                      ControllerCase{"round_gate_diagonal", stick(23170, -23170), 50, 65535, 0},
                      ControllerCase{"just_at_half", stick(16383, -16383), 50, 65535, 0},
                      ControllerCase{"just_below_half", stick(16382, -16382), 50, kCentre, kCentre},
                      ControllerCase{"diagonal_short_of_a_stiff_threshold", stick(23170, 23170), 80, kCentre, kCentre},
                      ControllerCase{"full_left_at_full_threshold", stick(-32768, 0), 100, 0, kCentre},
                      ControllerCase{"zero_threshold_still_ignores_rest", stick(0, 1), 0, kCentre, 65535},
                      ControllerCase{"dpad_wins_over_stick",
                                     [] {
                                         // The stick says right and down, the d-pad up and left,
                                         // so the result shows which one was used.
                                         ControllerReading p = stick(32767, 32767);
                                         p.dpadUp = p.dpadLeft = true;
                                         return p;
                                     }(),
                                     50, 0, 0},
                      ControllerCase{"dpad_alone", dpadUpLeft(), 50, 0, 0}));

TEST(PlainJoystick, AxesPassUnchangedSoOnlyTheNearFullThresholdsCount) {
    uint32_t x = 0, y = 0;
    JoystickReading s;
    // No threshold applies at this stage: the signed value is only shifted by 32768, so 23170
    // becomes 55938 and -32768 becomes 0.
    s.axis0 = 23170;  // a diagonal: not far enough for the ship
    s.axis1 = -32768;
    joystickAxes(s, x, y);
    EXPECT_EQ(x, 23170u + 32768u);
    EXPECT_EQ(y, 0u);
    // Centres the axes again, so that the full deflection below can come only from the hat.
    s = {};
    s.hatRight = true;
    s.hatDown = true;
    joystickAxes(s, x, y);
    EXPECT_EQ(x, 65535u);
    EXPECT_EQ(y, 65535u);
}

// The button counts from 0 but pauseButton from 1, with 0 for none set: button 5 is the one that
// setting 6 names. An index of -1 means the button does nothing.
struct ButtonCase {
    int button, pauseButton, index;
};

TEST(PlainJoystick, ButtonsAboveTheFourthPauseUnlessOneIsSet) {
    // With a pause button set, the others above the fourth go dead (4 with 6 gives -1). One of the
    // first four can be chosen too: 1 with 2 pauses instead of keeping its own index, while button
    // 0 is unaffected.
    const ButtonCase cases[] = {
        {0, 0, 0},
        {3, 0, 3},
        {4, 0, kStartButton},
        {11, 0, kStartButton},
        {4, 6, -1},
        {5, 6, kStartButton},
        {1, 2, kStartButton},
        {0, 2, 0},
    };
    for (const ButtonCase& c : cases) {
        EXPECT_EQ(joystickButtonIndex(c.button, c.pauseButton), c.index) << c.button << " with " << c.pauseButton;
    }
}

struct AxisCase {
    uint32_t axis;
    int threshold;
    uint32_t read;
};

// The ship reads the stick at the threshold: a round gate's diagonal (71 %
// on each axis) counts at 50 %; 0 keeps the classic rule.
TEST(StickThreshold, CountsPushedAllTheWayOrCentred) {
    // Input is measured from 32768. At 1 % the limit is 32767 / 100 = 327, so an offset of 327
    // reads as full and 1 as centred. Threshold 0 passes the value through unchanged, even 49,
    // unlike the controller's rule above.
    const AxisCase cases[] = {
        {32768 + 23170, 50, 65535},
        {32768 - 23170, 50, 0},
        {32768 + 16383, 50, 65535},
        {32768 + 16382, 50, 32767},
        {32768 - 16383, 50, 0},
        {32768, 50, 32767},
        {32768 + 23170, 80, 32767},
        {32768 + 23170, 0, 32768 + 23170},
        {49, 0, 49},
        {65535, 100, 65535},
        {32768 + 1, 1, 32767},
        {32768 + 327, 1, 65535},
    };
    for (const AxisCase& c : cases) {
        EXPECT_EQ(thresholdedAxis(c.axis, c.threshold), c.read) << c.axis << " at " << c.threshold << " %";
    }
}

// SDL's pad part with virtual pads, no window.
class VirtualPads : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // SDL's pad part.
        ASSERT_TRUE(sdl.started(why)) << why;
    }
    JoystickState read() {
        JoystickState s;
        // EXPECT, because ASSERT cannot be used in a function that returns a value. Reading also
        // uses up the latched presses: a button released since then is gone from the next read.
        EXPECT_TRUE(input.joystick(s));
        return s;
    }
    // The pads in the tests are locals, so they are destroyed before this member and SDL is still
    // up when they go.
    PadSubsystem sdl;
    LatchedInput input;
};

TEST_F(VirtualPads, PlainJoystickWithoutMappingIsReadAndComesAndGoes) {
    // Made before any pad is plugged in; the later tests plug in first. Both orders have to end
    // attached after a pump.
    SdlGamepad pad(input);
    EXPECT_FALSE(pad.attached());
    auto stick = std::make_unique<VirtualPad>(VirtualPad::Kind::PlainJoystick);
    ASSERT_TRUE(stick->plugged());
    sdl.pump(pad);
    ASSERT_TRUE(pad.attached());
    EXPECT_FALSE(pad.isController());

    stick->setAxis(0, -32768);
    stick->setAxis(1, 32767);
    stick->setButton(3, true);
    sdl.pump(pad);
    JoystickState s = read();
    EXPECT_EQ(s.x, 0u);
    EXPECT_EQ(s.y, 65535u);
    EXPECT_EQ(s.buttons, 1u << 3);  // button 3 is the classic button 4

    stick->setButton(3, false);
    stick->setAxis(0, 23170);
    sdl.pump(pad);
    s = read();
    EXPECT_EQ(s.buttons, 0u);
    EXPECT_EQ(s.x, 23170u + 32768u);

    // Destroying the virtual pad unplugs it. After that joystick() must report failure, and a new
    // pad must attach to the same SdlGamepad.
    stick.reset();
    sdl.pump(pad);
    EXPECT_FALSE(pad.attached());
    JoystickState none;
    EXPECT_FALSE(input.joystick(none));

    VirtualPad again(VirtualPad::Kind::PlainJoystick);
    sdl.pump(pad);
    EXPECT_TRUE(pad.attached());
}

TEST_F(VirtualPads, GameControllerUsesTheThresholdAndStartLatchesForPause) {
    VirtualPad controller(VirtualPad::Kind::GameController);
    SdlGamepad pad(input);
    sdl.pump(pad);
    ASSERT_TRUE(pad.isController());

    controller.setAxis(0, 23170);
    controller.setAxis(1, -23170);
    // Button 6 is SDL_CONTROLLER_BUTTON_START. Press and release each get a pump, so the pad sees
    // both, and the only read comes after the release.
    controller.setButton(6, true);
    sdl.pump(pad);
    controller.setButton(6, false);
    sdl.pump(pad);
    JoystickState s = read();
    EXPECT_EQ(s.x, 65535u);
    EXPECT_EQ(s.y, 0u);
    EXPECT_EQ(s.buttons, 1u << kStartButton);  // the press between two reads still counts
    EXPECT_TRUE(input.padStartPressed());      // and pauses, once
    EXPECT_FALSE(input.padStartPressed());

    pad.setStickThreshold(80);
    // The axis has not moved since, yet this pump must apply the new threshold: 23170 is below
    // 26213, so x falls back to the centre.
    sdl.pump(pad);
    EXPECT_EQ(read().x, kCentre);
}

TEST_F(VirtualPads, PlainJoystickPausesWithAButtonAboveTheFourthOrTheOneSet) {
    VirtualPad stick(VirtualPad::Kind::PlainJoystick);
    SdlGamepad pad(input);
    sdl.pump(pad);
    ASSERT_TRUE(pad.attached());
    for (int button : {4, 7}) {
        stick.setButton(button, true);
        sdl.pump(pad);
        stick.setButton(button, false);
        sdl.pump(pad);
        EXPECT_TRUE(input.padStartPressed()) << button;
    }
    // Counted from 1, so this is button 1 in the loop below.
    pad.setPauseButton(2);  // the second button pauses, the ones above the fourth no longer do
    for (const auto& [button, pauses] : {std::pair{4, false}, std::pair{1, true}}) {
        stick.setButton(button, true);
        sdl.pump(pad);
        stick.setButton(button, false);
        sdl.pump(pad);
        EXPECT_EQ(input.padStartPressed(), pauses) << button;
    }
    // The first read in this test, so a press of any of the four fire buttons would still be
    // latched here.
    EXPECT_EQ(read().buttons & 0x0Fu, 0u) << "the pause button does not also fire";
}

TEST_F(VirtualPads, ControllerBackLatchesApartFromTheButtons) {
    VirtualPad controller(VirtualPad::Kind::GameController);
    SdlGamepad pad(input);
    sdl.pump(pad);
    ASSERT_TRUE(pad.isController());
    controller.setButton(4, true);  // SDL_CONTROLLER_BUTTON_BACK
    sdl.pump(pad);
    controller.setButton(4, false);
    sdl.pump(pad);
    // Back has its own latch, so it must not show up as a button the game could take for fire.
    EXPECT_EQ(read().buttons, 0u);
    EXPECT_TRUE(input.padBackPressed());
    EXPECT_FALSE(input.padBackPressed());
    EXPECT_FALSE(pad.name().empty());
}

TEST_F(VirtualPads, MappingFileMakesAPlainJoystickAController) {
    VirtualPad stick(VirtualPad::Kind::PlainJoystick);
    TempDir dir;
    // A is wired to button 2 on this pad, Start to button 3.
    const std::string file = dir.write("gamecontrollerdb.txt", "# my pad\n" + stick.mappingGuid() +
                                                                   ",My Pad,a:b2,start:b3,leftx:a0,lefty:a1,"
                                                                   "platform:Linux,\n");
    SdlGamepad::loadMappings(file);
    SdlGamepad::loadMappings(dir.file("absent.txt"));  // no file, no fuss
    SdlGamepad pad(input);
    sdl.pump(pad);
    ASSERT_TRUE(pad.isController());
    stick.setButton(2, true);
    sdl.pump(pad);
    // Button 2 arrives as A, bit 0. Without the mapping it would be bit 2, which is 4.
    EXPECT_EQ(read().buttons, 1u);
}

}  // namespace
