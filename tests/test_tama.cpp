/*
 * Moves shots frame by frame and lets characters explode, comparing positions, life and pixels
 * with fixed values. Each shot case sets up one Tama and walks it through its checkpoints without
 * a restart, so a single run covers the whole path. The explosion tests add a damaged character to
 * the enemy list, run whole frames and then read the back surface, the effect list and the log. A
 * dead effect stays in its list until the next frame, and the expected list sizes count it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "characters/exp.h"
#include "characters/tama.h"
#include "characters/volley.h"
#include "support/test_world.h"

namespace {

struct Checkpoint {
    int frame;  // after this many calls of Move
    double x, y;
    bool dead;
};

// Checkpoints must rise in frame number, and one with dead set must be the last, since the test
// stops at a shot that is dead before its next move.
struct PatternCase {
    const char* name;
    ShotRow shot;  // from: where it starts on the screen
    std::optional<std::pair<int, int>> player;
    std::vector<Checkpoint> checkpoints;
};

const std::optional<std::pair<int, int>> noPlayer;

// The removal edge lies 13 pixels outside the 640x480 screen: x = 652 stays, 640 + 13 = 653 goes,
// as do y = 493 and x = -13. Aimed shots split four pixels a frame between the axes: a player 100
// left and 100 up gives -2, -2, and without a player they go left by 4. In the corner case 1, 1
// becomes 3, 3 in the first frame, then 3 + 244 * 2 = 491 at frame 245, and the step to 493
// removes it, as both bounces are spent.
const PatternCase kPatternCases[] = {
    // Straight: removed only once a whole picture width beyond the edge.
    {"straight_right_edge",
     {{620, 100}, {13, 0}, ShotPattern::Straight, 0, {0, 0}},
     noPlayer,
     {{2, 646, 100, false}, {3, 659, 100, true}}},
    {"straight_right_exact",
     {{650, 100}, {1, 0}, ShotPattern::Straight, 0, {0, 0}},
     noPlayer,
     {{2, 652, 100, false}, {3, 653, 100, true}}},
    {"straight_left",
     {{-10, 100}, {-1, 0}, ShotPattern::Straight, 0, {0, 0}},
     noPlayer,
     {{2, -12, 100, false}, {3, -13, 100, true}}},
    {"straight_bottom",
     {{100, 490}, {0, 1}, ShotPattern::Straight, 0, {0, 0}},
     noPlayer,
     {{2, 100, 492, false}, {3, 100, 493, true}}},
    // Turns left: 49 frames by its velocity, then -10 in x only.
    {"turn_after_49",
     {{300, 200}, {-2, 3}, ShotPattern::TurnLeft, 0, {0, 0}},
     noPlayer,
     {{49, 202, 347, false}, {50, 192, 347, false}, {51, 182, 347, false}}},
    // Switches velocity after switchFrame frames and never leaves by the off-screen test.
    {"switch_after_100",
     {{100, 100}, {1, 0}, ShotPattern::TwoStage, 100, {0, 2}},
     noPlayer,
     {{100, 200, 100, false}, {101, 200, 102, false}, {102, 200, 104, false}}},
    {"switch_never_removed",
     {{0, 100}, {-20, 0}, ShotPattern::TwoStage, 40, {-20, 0}},
     noPlayer,
     {{60, -1200, 100, false}}},
    // Bounces.
    {"bounce_right",
     {{629, 200}, {1, 0}, ShotPattern::Bouncing, 0, {0, 0}},
     noPlayer,
     {{1, 630, 200, false}, {2, 629, 200, false}, {3, 628, 200, false}}},
    {"bounce_twice_at_left_edge",
     {{0.5, 200}, {-0.25, 0}, ShotPattern::Bouncing, 0, {0, 0}},
     noPlayer,
     {{1, 0.75, 200, false}, {2, 0.5, 200, false}, {3, 0.25, 200, false}, {4, 0, 200, false}}},
    {"corner_spends_both_bounces",
     {{1, 1}, {-2, -2}, ShotPattern::Bouncing, 0, {0, 0}},
     noPlayer,
     {{1, 3, 3, false}, {245, 491, 491, false}, {246, 493, 493, true}}},
    // Aims: four pixels a frame as |dx| + |dy|, for 50 frames, then straight on.
    {"aim_level",
     {{300, 200}, {0, 0}, ShotPattern::Aimed, 0, {0, 0}},
     std::pair{100, 200},
     {{1, 296, 200, false}, {50, 100, 200, false}, {51, 96, 200, false}}},
    {"aim_diagonal",
     {{200, 200}, {0, 0}, ShotPattern::Aimed, 0, {0, 0}},
     std::pair{100, 100},
     {{1, 198, 198, false}, {50, 100, 100, false}, {51, 98, 98, false}}},
    {"aim_straight_up",
     {{100, 200}, {0, 0}, ShotPattern::Aimed, 0, {0, 0}},
     std::pair{100, 100},
     {{1, 100, 196, false}}},
    {"aim_straight_down",
     {{100, 200}, {0, 0}, ShotPattern::Aimed, 0, {0, 0}},
     std::pair{100, 300},
     {{1, 100, 204, false}}},
    {"aim_without_player",
     {{300, 200}, {0, 0}, ShotPattern::Aimed, 0, {0, 0}},
     noPlayer,
     {{1, 296, 200, false}, {60, 60, 200, false}}},
};

void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.name; }

class TamaPattern : public ::testing::TestWithParam<PatternCase> {};

TEST_P(TamaPattern, Moves) {
    const PatternCase& c = GetParam();
    TestWorld w;
    w.fakePlayer = c.player;
    Tama shot(*w.bullet);
    shot.setCallbacks(w.scene.callbacks);
    shot.setScreenSize(640, 480);
    shot.pattern = c.shot.pattern;
    shot.x = c.shot.from.x;
    shot.y = c.shot.from.y;
    shot.velocityX = c.shot.velocity.x;
    shot.velocityY = c.shot.velocity.y;
    shot.switchFrame = c.shot.switchFrame;
    shot.secondVelocityX = c.shot.then.x;
    shot.secondVelocityY = c.shot.then.y;

    int frame = 0;
    for (const Checkpoint& point : c.checkpoints) {
        while (frame < point.frame) {
            // Checked before each move, so the frame of removal is exact: a shot due to die at
            // frame 3 fails here if it is dead after 2.
            ASSERT_FALSE(shot.isDead()) << "removed early, before frame " << frame + 1;
            shot.Move();
            ++frame;
        }
        EXPECT_DOUBLE_EQ(shot.x, point.x) << "frame " << frame;
        EXPECT_DOUBLE_EQ(shot.y, point.y) << "frame " << frame;
        EXPECT_EQ(shot.isDead(), point.dead) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TamaPattern, ::testing::ValuesIn(kPatternCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Something that blows up where it stands; its own picture is see-through.
std::unique_ptr<Character> exploding(TestWorld& w, double x, double y) {
    auto target = std::make_unique<Character>(&w.back, "", "Target", 40, 40);
    target->imageSurface->fill(kColorKey);
    target->x = x;
    target->y = y;
    target->explodes = 1;
    target->takeDamage(1);
    return target;
}

// One colour for each picture, 0x1000 to 0x1003, so that a single pixel tells which one is on top.
uint16_t explosionColour(int index) { return static_cast<uint16_t>(0x1000 + index); }

TEST(Explosion, FourPicturesOnePerFrameEachShownTwice) {
    TestWorld w;
    for (int i = 0; i < 4; ++i) w.explosions[i]->imageSurface->fill(explosionColour(i));
    w.add(exploding(w, 100, 50), EnemyList);

    // The newest picture is on top; each lives two frames, five in all.
    const int onTop[] = {3, 2, 1, 0, 0};
    // Neighbouring pictures overlap by one frame: 3 alone, 3 with 2, 2 with 1, 1 with 0, then 0
    // alone, and the sixth frame finds the list empty.
    const size_t inList[] = {1, 2, 2, 2, 1, 0};
    for (int f = 0; f < 6; ++f) {
        w.frame();
        EXPECT_EQ(w.scene.list(EffectList).size(), inList[f]) << "frame " << f + 1;
        if (f < 5) { EXPECT_EQ(w.back.pixel(100, 50), explosionColour(onTop[f])) << "frame " << f + 1; }
    }
    // One entry for each picture, not for each time it is drawn, from 3 down to 0.
    EXPECT_EQ(w.logged("explosion"), (std::vector<std::string>{"explosion 100 50 3", "explosion 100 50 2",
                                                               "explosion 100 50 1", "explosion 100 50 0"}));
}

TEST(Explosion, NearTheRightEdgeDrawnOnceClippedAndGoneAtTheNextPass) {
    TestWorld w;
    for (int i = 0; i < 4; ++i) w.explosions[i]->imageSurface->fill(explosionColour(i));
    w.add(exploding(w, 600, 50), EnemyList);
    // White shows where the explosion did not draw: x = 599, one pixel left of its place, must
    // keep it.
    w.back.fill(0xFFFF);
    w.frame();
    EXPECT_EQ(w.back.pixel(600, 50), explosionColour(3));
    EXPECT_EQ(w.back.pixel(639, 50), explosionColour(3));
    EXPECT_EQ(w.back.pixel(599, 50), 0xFFFF);
    ASSERT_EQ(w.scene.list(EffectList).size(), 1u);
    // Marked dead after a single drawing but still listed; the next frame drops it.
    EXPECT_TRUE(w.scene.list(EffectList)[0]->isDead());

    w.frame();
    ASSERT_EQ(w.scene.list(EffectList).size(), 1u);  // the first is deleted, the second made
    EXPECT_TRUE(w.scene.list(EffectList)[0]->isDead());
    EXPECT_EQ(w.back.pixel(639, 50), explosionColour(2));
}

}  // namespace
