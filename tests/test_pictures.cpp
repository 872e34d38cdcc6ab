#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "characters/basy_seri.h"
#include "characters/bg.h"
#include "characters/op.h"
#include "characters/push.h"
#include "characters/staff_roll.h"
#include "characters/tobi_seri.h"
#include "headless/bmp_writer.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace {

// Pictures whose pixels tell their source column or row; the high bit keeps
// them clear of the key colour and of the untouched-screen marker.
constexpr uint16_t kUntouched = 0x0001;
uint16_t coded(int n) { return static_cast<uint16_t>(0x8000 | n); }

void paintColumns(Surface& s) {
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) s.setPixel(x, y, coded(x));
}

void paintRows(Surface& s) {
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) s.setPixel(x, y, coded(y));
}

struct Window {
    int frame;
    int screenLeft;  // where the drawn part starts on row 0
    int sourceLeft;  // the picture column drawn there
    int columns;     // how many columns were drawn; 0: nothing
};

// Runs the world up to each window's frame, clearing the screen before it,
// and checks which columns of the column-coded picture landed where.
void expectWindows(TestWorld& w, const std::vector<Window>& windows) {
    for (const Window& win : windows) {
        while (w.frameNumber < win.frame - 1) w.frame();
        w.back.fill(kUntouched);
        w.frame();
        SCOPED_TRACE("frame " + std::to_string(win.frame));
        if (win.columns == 0) {
            for (int x = 0; x < 640; ++x) ASSERT_EQ(w.back.pixel(x, 0), kUntouched) << "column " << x;
            continue;
        }
        const int last = win.screenLeft + win.columns - 1;
        EXPECT_EQ(w.back.pixel(win.screenLeft, 0), coded(win.sourceLeft));
        EXPECT_EQ(w.back.pixel(last, 479), coded(win.sourceLeft + win.columns - 1));
        if (win.screenLeft > 0) { EXPECT_EQ(w.back.pixel(win.screenLeft - 1, 0), kUntouched); }
        if (last < 639) { EXPECT_EQ(w.back.pixel(last + 1, 0), kUntouched); }
    }
}

TEST(Bg, ScrollsEightColumnsAFrameAndJumpsBack) {
    TestWorld w;
    Bg prototype(&w.back, "bg01.bmp", "BG", 2462, 480, 0, 0);
    paintColumns(*prototype.imageSurface);
    w.add(std::make_unique<Bg>(prototype), BackgroundList);
    expectWindows(w, {{1, 0, 0, 640}, {2, 0, 8, 640}, {228, 0, 1816, 640}, {229, 0, 0, 640}, {230, 0, 8, 640}});
}

struct DialogueCase {
    const char* name;
    int W;
    std::function<std::unique_ptr<DialoguePicture>(Surface*)> makePrototype;
};

void PrintTo(const DialogueCase& c, std::ostream* os) { *os << c.name; }

class DialoguePictures : public ::testing::TestWithParam<DialogueCase> {};

TEST_P(DialoguePictures, SlideInScrollThroughAndLeave) {
    const DialogueCase& c = GetParam();
    const int W = c.W;
    TestWorld w;
    const auto prototype = c.makePrototype(&w.back);
    paintColumns(*prototype->imageSurface);
    auto copy = std::make_unique<DialoguePicture>(*prototype);
    copy->x = 640;
    DialoguePicture* picture = w.add(std::move(copy), EnemyList);

    expectWindows(w, {{1, 0, 0, 0},    // the window is still empty
                      {2, 638, 0, 1},  // the last screen column stays uncovered
                      {640, 0, 0, 639}});
    EXPECT_EQ(picture->x, 0);
    expectWindows(w, {{641, 0, 0, 640},
                      {641 + W - 640, 0, W - 640, 640},  // last full-width window
                      {642 + W - 640, 0, W - 639, 639},  // then one column narrower a frame
                      {640 + W, 0, W - 1, 1},
                      {641 + W, 0, 0, 0}});  // scrolled past its end: gone, not drawn
    EXPECT_TRUE(picture->isDead());
    EXPECT_EQ(w.scene.list(EnemyList).size(), 1u);
    w.frame();
    EXPECT_TRUE(w.scene.list(EnemyList).empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, DialoguePictures,
                         ::testing::Values(DialogueCase{"BasySeri", 1075,
                                                        [](Surface* back) {
                                                            return std::make_unique<BasySeri>(
                                                                back, "Basutabu.bmp", "BasySeri", 1075, 480, 0, 0);
                                                        }},
                                           DialogueCase{"TobiSeri", 1280,
                                                        [](Surface* back) {
                                                            return std::make_unique<TobiSeri>(
                                                                back, "Tobiru1.bmp", "TobiSeri", 1280, 480, 0, 0);
                                                        }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Op, PlaysTheTitleMusicOnceAndLeavesAfter1057Frames) {
    TestWorld w;
    Op prototype(&w.back, "OP.bmp", "OP", 64, 48, 0, 0);  // small: the size plays no part
    prototype.imageSurface->fill(0x1234);
    w.add(std::make_unique<Op>(prototype), EnemyList);

    w.frame();
    EXPECT_EQ(w.log, (std::vector<std::string>{"stop_music", "music brave.mid"}));
    w.frames(1055);
    EXPECT_FALSE(w.scene.list(EnemyList)[0]->isDead());
    w.back.fill(kUntouched);
    w.frame();  // frame 1057: marked for removal, still drawn
    EXPECT_TRUE(w.scene.list(EnemyList)[0]->isDead());
    EXPECT_EQ(w.back.pixel(32, 24), 0x1234);
    w.frame();
    EXPECT_TRUE(w.scene.list(EnemyList).empty());
    EXPECT_EQ(w.logged("music").size(), 1u);
}

TEST(Push, Shows59FramesHides22) {
    TestWorld w;
    Push prototype(&w.back, "push.bmp", "staffroll", 304, 27, 182, 383);
    prototype.imageSurface->fill(0x2345);
    w.add(std::make_unique<Push>(prototype), EffectList);
    for (int f = 1; f <= 170; ++f) {
        w.back.setPixel(182, 383, kUntouched);
        w.frame();
        const bool visible = (f >= 1 && f <= 59) || (f >= 82 && f <= 140) || f >= 163;
        EXPECT_EQ(w.back.pixel(182, 383) == 0x2345, visible) << "frame " << f;
    }
}

TEST(StaffRoll, LoadsRollsHoldsAndRestarts) {
    TempDir dir;
    const std::filesystem::path file = dir.file("staffroll.bmp");
    Surface picture(640, 2400);
    paintRows(picture);
    ASSERT_TRUE(writeBmp(file.string(), picture));

    TestWorld w;
    // Nothing is in the surface until the roll loads its own picture.
    StaffRoll prototype(&w.back, file.string(), "staffroll", 640, 2400, 0, 0);
    w.add(std::make_unique<StaffRoll>(prototype), BackgroundList);

    // Top row of the window drawn in a frame: 0.8 a row, held at 1800.
    const std::vector<std::pair<int, int>> tops{{1, 0}, {2, 0}, {3, 1}, {2251, 1799}, {2252, 1800}, {3550, 1800}};
    for (const auto& [frame, top] : tops) {
        while (w.frameNumber < frame) w.frame();
        EXPECT_EQ(w.back.pixel(0, 0), coded(top)) << "frame " << frame;
        EXPECT_EQ(w.back.pixel(639, 479), coded(top + 479)) << "frame " << frame;
    }
    EXPECT_EQ(w.log, (std::vector<std::string>{"stop_music", "music ENDING.mid"}));
    w.frame();  // the 3551st frame starts the game over, which deletes the roll
    EXPECT_EQ(w.logged("restart").size(), 1u);
    EXPECT_TRUE(w.scene.list(BackgroundList).empty());
}

}  // namespace
