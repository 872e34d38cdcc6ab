/*
 * Steps the player's ship through a simulated world and checks what the frames do to its position,
 * its shots and the world's log of sounds, explosions and restarts. A test that plays builds a
 * ShipFixture, sets keys or joystick on the world's input, then advances frames, so input has to
 * be in place before the frame meant to read it. Expected times come from the world's own clock
 * and frame counter, which makes them exact numbers rather than tolerances.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "characters/jiki.h"
#include "support/test_world.h"

namespace {

// The catalogue's ship and a clone of it in play at (x, y).
struct ShipFixture {
    explicit ShipFixture(double x = 200, double y = 200)
        : prototype(&w.back, "jikiimage.bmp", "Jiki", 100, 53, 0, 0, w.bullet.get()) {
        auto clone = std::make_unique<Jiki>(prototype);
        clone->x = x;
        clone->y = y;
        // Ownership moves into the world here and ship merely points at the clone, so it must not
        // be used once the scene has dropped it; the death tests leave it alone after their
        // restart.
        ship = w.add(std::move(clone), PlayerList);
    }
    // A key stays down over later frames until the same call is made with down false.
    void hold(const std::vector<Key>& keys, bool down = true) {
        for (Key k : keys) w.input.setKey(k, down);
    }

    // Members are built in the order declared: the world comes first because the prototype's
    // constructor takes pointers out of it.
    TestWorld w;
    Jiki prototype;
    Jiki* ship;
};

TEST(Jiki, PrototypeAndCloneValues) {
    ShipFixture f;
    Jiki prototypeAt(&f.w.back, "jikiimage.bmp", "Jiki", 100, 53, 40, 50, f.w.bullet.get());
    EXPECT_EQ(prototypeAt.x, 0);  // the position arguments are kept aside
    EXPECT_EQ(prototypeAt.y, 0);
    EXPECT_EQ(prototypeAt.hp, 30);
    EXPECT_EQ(prototypeAt.contactDamage, 500);
    EXPECT_EQ(prototypeAt.hitHeight, 30);
    // Copying is how a ship enters play, and the copy constructor sets fighting values instead of
    // repeating the prototype's: hp goes from 30 to 200, contact damage from 500 to 1.
    const Jiki clone(prototypeAt);
    EXPECT_EQ(clone.hp, 200);
    EXPECT_EQ(clone.contactDamage, 1);
    EXPECT_EQ((std::vector<int>{clone.hitLeft, clone.hitTop, clone.hitWidth, clone.hitHeight}),
              (std::vector<int>{30, 30, 30, 15}));
    EXPECT_EQ(clone.explodes, 1);
    EXPECT_EQ(clone.bulletPrototype, f.w.bullet.get());
}

struct SteerCase {
    const char* name;
    std::vector<Key> keys;
    bool joystick;
    uint32_t stickX, stickY;
    double dx, dy;
};

// GoogleTest finds this by argument type and prints the name for a failing case, where it would
// otherwise dump the struct's bytes.
void PrintTo(const SteerCase& c, std::ostream* os) { *os << c.name; }

class JikiSteering : public ::testing::TestWithParam<SteerCase> {};

TEST_P(JikiSteering, OneFrame) {
    const SteerCase& c = GetParam();
    ShipFixture f;
    f.hold(c.keys);
    // The axis values count only in rows that attach a joystick; the keyboard rows leave theirs at
    // 0, which on an attached stick would mean up and left.
    if (c.joystick) {
        f.w.input.setJoystickAttached(true);
        f.w.input.setAxes(c.stickX, c.stickY);
    }
    f.w.frame();
    // Exact comparison holds because positions move in whole steps of 5, which a double stores
    // without rounding.
    EXPECT_EQ(f.ship->x, 200 + c.dx);
    EXPECT_EQ(f.ship->y, 200 + c.dy);
}

constexpr uint32_t centre = 32767;

// The rows sit on both sides of each stick threshold: 49 moves and 50 does not, 65231 moves and
// 65230 does not. The last two mix devices to show that up and left win over down and right
// whichever device asks for them.
INSTANTIATE_TEST_SUITE_P(
    Cases, JikiSteering,
    ::testing::Values(SteerCase{"nothing", {}, false, 0, 0, 0, 0},
                      SteerCase{"up_wins_over_down", {Key::Up, Key::Down}, false, 0, 0, 0, -5},
                      SteerCase{"left_wins_over_right", {Key::Left, Key::Right}, false, 0, 0, -5, 0},
                      SteerCase{"diagonal_five_each", {Key::Down, Key::Right}, false, 0, 0, 5, 5},
                      SteerCase{"stick_up_left", {}, true, 49, 49, -5, -5},
                      SteerCase{"stick_down_right", {}, true, 65231, 65231, 5, 5},
                      SteerCase{"stick_at_50_is_centred", {}, true, 50, 50, 0, 0},
                      SteerCase{"stick_at_65230_is_centred", {}, true, 65230, 65230, 0, 0},
                      SteerCase{"stick_up_beats_key_down", {Key::Down}, true, centre, 0, 0, -5},
                      SteerCase{"key_left_beats_stick_right", {Key::Left}, true, 65535, centre, -5, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Jiki, StopsExactlyAtItsLimits) {
    ShipFixture f(3, 3);
    f.hold({Key::Left, Key::Up});
    // From 3 in steps of 5 the ship reaches -27 on the sixth frame; a full seventh step would give
    // -32, so the stop has to cut it short at -30.
    f.w.frames(20);
    EXPECT_EQ(f.ship->x, -30);
    EXPECT_EQ(f.ship->y, -30);
    // Left and up win over right and down, so they must be released before the ship can turn back.
    f.hold({Key::Left, Key::Up}, false);
    f.hold({Key::Right, Key::Down});
    // The way right is 600, or 120 steps; the way down is 487, or 97 steps and a last one cut from
    // 5 to 2. Both end well within 150 frames.
    f.w.frames(150);
    EXPECT_EQ(f.ship->x, 570);
    EXPECT_EQ(f.ship->y, 457);
}

struct FireCase {
    const char* name;
    std::vector<Key> keys;
    int button;  // joystick button index, -1 for none
    double offsetX, velocityX;
};

void PrintTo(const FireCase& c, std::ostream* os) { *os << c.name; }

class JikiFiring : public ::testing::TestWithParam<FireCase> {};

TEST_P(JikiFiring, OneLevelShot) {
    const FireCase& c = GetParam();
    ShipFixture f;
    f.hold(c.keys);
    if (c.button >= 0) {
        f.w.input.setJoystickAttached(true);
        f.w.input.setButton(c.button, true);
    }
    f.w.frame();
    EXPECT_EQ(f.w.logged("sound"), std::vector<std::string>{"sound 1"});
    const auto shots = f.w.shots(PlayerShotList);
    // Fatal on a wrong count, since the lines below index the first shot.
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]->velocityX, c.velocityX);
    EXPECT_EQ(shots[0]->velocityY, 0);
    EXPECT_EQ(shots[0]->pattern, ShotPattern::Straight);
    // Its own list is passed later in the same frame, so it has moved once.
    EXPECT_EQ(shots[0]->x, 200 + c.offsetX + c.velocityX);
    EXPECT_EQ(shots[0]->y, 240);
}

// Offsets are from the ship's x of 200: a backward shot starts at 210 and is seen at 197, a
// forward one starts at 290 and is seen at 303. Button indices count from 0, so button_1 is index
// 0.
INSTANTIATE_TEST_SUITE_P(Cases, JikiFiring,
                         ::testing::Values(FireCase{"z_backwards", {Key::Z}, -1, 10, -13},
                                           FireCase{"x_forwards", {Key::X}, -1, 90, 13},
                                           FireCase{"z_wins_over_x", {Key::Z, Key::X}, -1, 10, -13},
                                           FireCase{"button_1_backwards", {}, 0, 10, -13},
                                           FireCase{"button_2_forwards", {}, 1, 90, 13}),
                         [](const auto& info) { return std::string(info.param.name); });

// The frames (1-based) on which a shot left.
std::vector<int> firingFrames(ShipFixture& f, int frames) {
    std::vector<int> fired;
    for (int i = 1; i <= frames; ++i) {
        const size_t before = f.w.logged("sound 1").size();
        f.w.frame();
        // Records the world's frame number, not i, so frames run before this call count too: after
        // 150 idle frames the first one here is 151.
        if (f.w.logged("sound 1").size() > before) fired.push_back(f.w.frameNumber);
    }
    return fired;
}

TEST(Jiki, HeldFireShootsEvery20thFrame) {
    ShipFixture f;
    f.hold({Key::Z});
    EXPECT_EQ(firingFrames(f, 45), (std::vector<int>{1, 21, 41}));
}

TEST(Jiki, CooldownHoldsWhileIdle) {
    ShipFixture f;
    f.w.frames(150);  // long enough for an unchecked 8-bit count to wrap negative
    f.hold({Key::X});
    EXPECT_EQ(firingFrames(f, 1), std::vector<int>{151});
}

TEST(Jiki, DeathExplodesPlaysTheSoundPausesFourSecondsThenRestarts) {
    ShipFixture f(100, 60);
    uint32_t restartedAt = 0;
    f.w.onRestart = [&] {
        restartedAt = f.w.clock.now();
        f.w.scene.Clear();
    };
    // Exactly the clone's 200 hp, so this also checks that reaching 0 is enough to die.
    f.ship->takeDamage(200);
    f.w.frames(3);
    EXPECT_TRUE(f.w.logged("restart").empty());
    // Integer division gives 66, so the fourth frame falls at 1066 and the restart is due at 5066,
    // after the four-second pause.
    const uint32_t lastFrameTime = 1000 + 4 * 1000 / 60;
    f.w.frame();  // the fourth explosion ends the sequence
    EXPECT_EQ(f.w.log, (std::vector<std::string>{"explosion 100 60 3", "explosion 100 60 2", "explosion 100 60 1",
                                                 "explosion 100 60 0", "sound 2", "restart"}));
    EXPECT_EQ(restartedAt, lastFrameTime + 4000);
}

// A ship destroyed in the last frames of a boss's explosion is carried into
// the next stage with its hp used up: there it dies as any ship does.
TEST(Jiki, ACarriedShipWithItsHpUsedUpDiesInTheNewStage) {
    ShipFixture f(100, 60);
    uint32_t restartedAt = 0;
    f.w.onRestart = [&] {
        restartedAt = f.w.clock.now();
        f.w.scene.Clear();
    };
    Jiki dying(f.prototype);
    dying.x = 100;
    dying.y = 60;
    // Takes the hp past zero, 200 - 250 = -50, to check that assign carries a negative value over
    // unchanged.
    dying.takeDamage(250);
    dying.contactDamage = 0;  // as the old scene's pass left it
    f.ship->assign(dying);
    EXPECT_EQ(f.ship->hp, -50);
    EXPECT_TRUE(f.ship->isDestroyed());

    // Far more frames than the four the death needs: comparing the whole log then shows that the
    // sequence ran once and was not repeated after the restart.
    f.w.frames(300);
    EXPECT_EQ(f.w.log, (std::vector<std::string>{"explosion 100 60 3", "explosion 100 60 2", "explosion 100 60 1",
                                                 "explosion 100 60 0", "sound 2", "restart"}));
    EXPECT_EQ(restartedAt, 1000 + 4 * 1000 / 60 + 4000u);
}

}  // namespace
