/*
 * Runs the real game without a window and checks how scenes, the head-up display text, the trace
 * and restart behave together. The fixture builds a new seeded session for each test, with a trace
 * that turns the game's callbacks into strings. Tests set the state of the Game directly or feed
 * input, then run Frame() or call a function such as ChangeScene, and read the outcome from the
 * game's fields, the recorded events or the pixels of the back buffer. The last test needs no
 * session and checks only the random numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/app.h"
#include "headless/session.h"
#include "platform/platform.h"

namespace {

struct RecordingTrace : TraceSink {
    void restart() override { events.push_back("restart"); }
    void scene(int from, int to) override {
        events.push_back("scene " + std::to_string(from) + " " + std::to_string(to));
    }
    void music(const std::string& track) override { events.push_back("music " + track); }
    void stopMusic() override { events.push_back("stop_music"); }
    void sound(int slot) override { events.push_back("sound " + std::to_string(slot)); }
    std::vector<std::string> events;
};

// The real game, started headless on an off-screen back buffer.
struct GameTest : ::testing::Test {
    // Counts yellow pixels in the head-up display's row of text.
    int yellowPixelsNear(int x0) {
        int count = 0;
        const Surface& back = video.backBuffer();
        // Rows 18 to 41 and 60 columns from x0: the tests pass 50 to look for the distance and 200
        // for the HP.
        for (int y = 18; y < 42; ++y)
            for (int x = x0; x < x0 + 60; ++x) count += back.pixel(x, y) == rgb565(255, 255, 0);
        return count;
    }
    // Declared before the session, which keeps its address: members are built in this order and
    // destroyed in reverse, so the trace outlives its user.
    RecordingTrace trace;
    HeadlessSession session{1234, &trace};
    LatchedInput& input = session.input;
    OffscreenVideo& video = session.video;
};

// A bare player ship for carrying between scenes.
std::unique_ptr<Character> ship(double x, double y, int hp) {
    auto c = std::make_unique<Character>(nullptr, "", "Jiki", 100, 53);
    c->x = x;
    c->y = y;
    c->hp = hp;
    return c;
}

TEST_F(GameTest, StartsOnTheTitleWithTheCounterRunning) {
    Game& g = *game();
    EXPECT_EQ(g.currentScene, TitleScene);
    EXPECT_EQ(g.distance, 0);
    EXPECT_EQ(g.distanceRunning, 1);
    for (const Scene& s : g.scenes) EXPECT_EQ(s.step, 0);
    // Fatal, because the two lines below index the vector.
    ASSERT_GE(trace.events.size(), 2u);
    EXPECT_EQ(trace.events[0], "restart");
    // A match at position 0 tests the prefix only, so the choice of track stays open.
    EXPECT_EQ(trace.events[1].rfind("music ", 0), 0u);
    EXPECT_TRUE(musicPlaying());
}

TEST_F(GameTest, TitleShowsNoTextAndAStartKeySwitchesToStage1InTheSameFrame) {
    game()->Frame();
    EXPECT_EQ(yellowPixelsNear(50), 0);
    EXPECT_EQ(game()->currentScene, TitleScene);

    // Drops the events of the start, so that the count of three covers this one frame.
    trace.events.clear();
    input.setKey(Key::Return, true);
    input.setKey(Key::Return, false);  // a tap between frames still counts
    game()->Frame();
    EXPECT_EQ(game()->currentScene, Stage1);
    ASSERT_EQ(trace.events.size(), 3u);
    EXPECT_EQ(trace.events[0], "stop_music");
    EXPECT_EQ(trace.events[1].rfind("music ", 0), 0u);
    EXPECT_EQ(trace.events[2], "scene 0 0");
}

TEST_F(GameTest, JoystickButtonsOneToFourStartTheGame) {
    input.setJoystickAttached(true);
    // Buttons count from 0, so 3 is the fourth, the last that starts the game.
    input.setButton(3, true);
    game()->Frame();
    EXPECT_EQ(game()->currentScene, Stage1);
}

TEST_F(GameTest, StagesShowDistanceAndHpAndCountOnlyWhileRunning) {
    Game& g = *game();
    g.scenes[Stage2].Clear();  // a stage without a ship still shows HP:0
    g.currentScene = Stage2;
    // The text is the counter with a 0 behind it: 0 gives "00" and, further down, 57 gives "570".
    EXPECT_EQ(g.distanceText(), "00 Mile");
    EXPECT_EQ(g.hpText(), "HP:0");
    g.Frame();
    EXPECT_EQ(g.distance, 1);
    EXPECT_GT(yellowPixelsNear(50), 0);
    EXPECT_GT(yellowPixelsNear(200), 0);

    g.distance = 57;
    EXPECT_EQ(g.distanceText(), "570 Mile");
    g.distanceRunning = 0;
    g.Frame();
    EXPECT_EQ(g.distance, 57);
}

TEST_F(GameTest, StaffRollShowsOnlyTheFrozenDistance) {
    Game& g = *game();
    g.currentScene = StaffRollScene;
    g.distance = 12;
    // Wipes the buffer first, so that yellow left from an earlier frame cannot be counted.
    video.backBuffer().fill(0);
    g.Frame();
    EXPECT_EQ(g.distance, 12);
    EXPECT_GT(yellowPixelsNear(50), 0);
    EXPECT_EQ(yellowPixelsNear(200), 0);
}

TEST_F(GameTest, NegativeHpShowsAsZero) {
    Game& g = *game();
    g.scenes[Stage1].Clear();
    g.scenes[Stage1].Add(ship(0, 0, -5), PlayerList);
    g.currentScene = Stage1;
    EXPECT_EQ(g.hpText(), "HP:0");
}

TEST_F(GameTest, ChangeSceneCarriesTheShipBetweenStagesOnly) {
    Game& g = *game();
    // Emptied first, so that PlayerAt(0) is the ship added here and not the stage's own.
    for (int i : {Stage1, Stage2}) g.scenes[i].Clear();
    g.scenes[Stage1].Add(ship(123, 45, 77), PlayerList);
    g.scenes[Stage2].Add(ship(0, 0, 200), PlayerList);
    g.currentScene = Stage1;
    g.ChangeScene(Stage1, Stage2);
    EXPECT_EQ(g.currentScene, Stage2);
    const Character& carried = *g.scenes[Stage2].PlayerAt(0);
    EXPECT_EQ(carried.x, 123);
    EXPECT_EQ(carried.y, 45);
    EXPECT_EQ(carried.hp, 77);

    g.scenes[Stage2].PlayerAt(0)->hp = 5;
    // A change from a stage to itself must leave its ship alone: hp stays 5.
    g.ChangeScene(Stage2, Stage2);
    EXPECT_EQ(g.scenes[Stage2].PlayerAt(0)->hp, 5);
}

TEST_F(GameTest, AShipDestroyedAsTheBossDiesIsNotCarriedAlive) {
    Game& g = *game();
    g.currentScene = Stage1;
    Character& dying = *g.scenes[Stage1].PlayerAt(0);
    dying.takeDamage(dying.hp + 50);
    // Its explosion has not ended when the boss's does and the stage changes.
    g.ChangeScene(Stage1, Stage2);
    ASSERT_EQ(g.currentScene, Stage2);
    EXPECT_TRUE(g.scenes[Stage2].PlayerAt(0)->isDestroyed());

    trace.events.clear();
    // At most 60 frames, one second of game time (frame 30 sets the clock to 500 ms), and the loop
    // ends as soon as the stage is left.
    for (int frame = 1; frame <= 60 && g.currentScene == Stage2; ++frame) {
        session.clock.set(uint32_t(1000 * frame / 60));  // explosions are spaced in time
        g.Frame();
    }
    EXPECT_EQ(g.currentScene, TitleScene);
    EXPECT_NE(std::find(trace.events.begin(), trace.events.end(), "sound 2"), trace.events.end());
    EXPECT_NE(std::find(trace.events.begin(), trace.events.end(), "restart"), trace.events.end());
}

TEST_F(GameTest, CallbacksActOnTheCurrentScene) {
    Game& g = *game();
    g.scenes[Stage3].Clear();
    g.scenes[Stage3].Add(ship(-1.7, 30.2, 1), PlayerList);
    g.currentScene = Stage3;
    int x = 9, y = 9;
    EXPECT_EQ(getPlayerPosition(&x, &y, 0), 1);
    // The position is cut toward zero: -1.7 becomes -1, where rounding down would give -2.
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, 30);
    x = y = 9;
    g.currentScene = TitleScene;
    // Without a ship in the scene both outputs stay as the caller set them.
    getPlayerPosition(&x, &y, 0);
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 9);

    stopDistanceCounter();
    EXPECT_EQ(g.distanceRunning, 0);
    startDistanceCounter();
    EXPECT_EQ(g.distanceRunning, 1);
}

TEST_F(GameTest, StopMusicTwiceStopsOnce) {
    trace.events.clear();
    // The title's music is playing here, so the first call has something to stop; the second must
    // add no event.
    stopMusic();
    stopMusic();
    EXPECT_EQ(trace.events, (std::vector<std::string>{"stop_music"}));
    EXPECT_FALSE(musicPlaying());
}

TEST_F(GameTest, RestartRebuildsAndReturnsToTheTitle) {
    Game& g = *game();
    // Each value is moved off its starting state, so a field the restart forgets shows up. The
    // checks go through the same reference, so the restart has to reset this Game in place.
    g.currentScene = Stage2;
    g.distance = 99;
    g.distanceRunning = 0;
    g.scenes[Stage2].SetStep(40);
    restartGame();
    EXPECT_EQ(g.currentScene, TitleScene);
    EXPECT_EQ(g.distance, 0);
    EXPECT_EQ(g.distanceRunning, 1);
    EXPECT_EQ(g.scenes[Stage2].step, 0);
}

TEST(RandomTest, StaysWithinRange) {
    seedRandom(99);
    // A range of 0 has no valid result below it and must still return 0; otherwise Random(7) gives
    // 0 to 6.
    EXPECT_EQ(Random(0), 0);
    for (int i = 0; i < 2000; ++i) {
        const int r = nextRandom();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
        const int v = Random(7);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 7);
    }
}

}  // namespace
