/*
 * Checks what the scenes hold right after a restart, and how the title demonstration plays out
 * over time. The fixture builds a headless session that reports music, restart and scene events
 * into a trace. The tests of the scene lists look at the game before a single frame has run, while
 * the timeline test steps the clock and the game together and then reads the trace. Since the
 * frame number is stamped on each event as it arrives, the expected values are exact frames.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "characters/zako13.h"
#include "characters/zako14.h"
#include "game/app.h"
#include "headless/session.h"
#include "scenes/catalogue.h"
#include "scenes/scripts.h"

namespace {

// Does not count frames itself: runFrames moves the frame number on, and the callbacks copy it
// into the event. An event is matched by its whole text, such as "music brave.mid" or "scene 4 4".
struct FrameTrace : TraceSink {
    void music(const std::string& track) override { events.push_back({frame, "music " + track}); }
    void restart() override { events.push_back({frame, "restart"}); }
    void scene(int from, int to) override {
        events.push_back({frame, "scene " + std::to_string(from) + " " + std::to_string(to)});
    }
    // The first frame of an event, or -1.
    int firstFrameOf(const std::string& what) const {
        // Events are stored in the order they arrive and the frame number does not go down, so the
        // first match is also the earliest.
        for (const auto& [f, e] : events)
            if (e == what) return f;
        return -1;
    }
    // Stays 0 until runFrames is called, so an event from the building of the session would carry
    // frame 0.
    int frame = 0;
    std::vector<std::pair<int, std::string>> events;
};

struct ScriptTest : ::testing::Test {
    void runFrames(int n) {
        for (int i = 0; i < n; ++i) {
            // Counted before Frame() runs, so events of the first frame carry 1.
            ++trace.frame;
            // Multiplying before dividing keeps the rounding from adding up: frames 1, 2 and 3
            // fall at 16, 33 and 50 ms, and frame 5400 at exactly 90000 ms.
            session.clock.set(static_cast<uint32_t>(1000ull * trace.frame / 60));
            game()->Frame();
        }
    }
    // Must stay declared before the session, which is given its address: members are built in this
    // order and destroyed in reverse, so the trace outlives the session.
    FrameTrace trace;
    HeadlessSession session{7, &trace};
};

// List sizes and the kinds of each scene right after a restart.
TEST_F(ScriptTest, RestartFillsEveryScene) {
    struct Expected {
        int scene;
        // Indexed by list number. The loop below reads six entries, so a row needs all six, zeros
        // included.
        std::vector<size_t> lists;
        // Counted over all six lists together, so the counts add up to the list sizes: for Stage2,
        // 31 objects against 1 + 29 + 1.
        std::map<std::string, int> kinds;
    };
    const Expected table[] = {
        {Stage1,
         {1, 51, 0, 0, 1, 0},
         {{"Jiki", 1},
          {"Bg", 1},
          {"Zako6", 12},
          {"Zako4", 7},
          {"Zako10", 16},
          {"Zako12", 12},
          {"Zako2", 3},
          {"Zako9", 1}}},
        {Stage2,
         {1, 29, 0, 0, 1, 0},
         {{"Jiki", 1},
          {"Bg", 1},
          {"Zako3", 2},
          {"Zako5", 4},
          {"Zako11", 12},
          {"Zako14", 1},
          {"Zako1", 6},
          {"Zako15", 4}}},
        {Stage3,
         {1, 67, 0, 0, 1, 0},
         {{"Jiki", 1},
          {"Bg", 1},
          {"Zako10", 12},
          {"Zako1", 2},
          {"Zako5", 4},
          {"Zako3", 2},
          {"Zako15", 16},
          {"Zako12", 12},
          {"Zako4", 4},
          {"Zako6", 8},
          {"Zako2", 6},
          {"Zako13", 1}}},
        {StaffRollScene, {0, 0, 0, 0, 1, 0}, {{"StaffRoll", 1}}},
        {TitleScene,
         {0, 5, 0, 0, 1, 1},
         {{"Bg", 1}, {"Op", 1}, {"Push", 1}, {"Zako14", 1}, {"BasySeri", 1}, {"Zako13", 1}, {"TobiSeri", 1}}},
    };
    for (const Expected& e : table) {
        const Scene& scene = game()->scenes[e.scene];
        std::map<std::string, int> kinds;
        for (int list = 0; list < 6; ++list) {
            EXPECT_EQ(scene.list(list).size(), e.lists[list]) << "scene " << e.scene << " list " << list;
            for (const auto& c : scene.list(list)) ++kinds[kindName(*c)];
        }
        // A kind the table does not name becomes an extra key in the map and fails here, even when
        // the list sizes agree.
        EXPECT_EQ(kinds, e.kinds) << "scene " << e.scene;
    }
}

// What the window decodes ahead of the first frame: every picture the title
// holds after a restart, at the size it is loaded, and nothing else.
TEST_F(ScriptTest, TitleKindsAreThePicturesOfTheTitle) {
    using Picture = std::tuple<std::string, int, int>;
    // Sets, because several objects may share a picture; a size that differs makes a separate
    // entry.
    std::set<Picture> held, named;
    for (int list = 0; list < 6; ++list)
        for (const auto& c : game()->scenes[TitleScene].list(list)) held.insert({c->imageFile, c->width, c->height});
    const std::vector<Kind> kinds = TitleKinds();
    for (Kind kind : kinds) named.insert({kindInfo(kind).imageFile, kindInfo(kind).width, kindInfo(kind).height});
    EXPECT_EQ(named, held);
    // The set of pictures would hide a kind listed twice, so the kinds are counted on their own.
    EXPECT_EQ(std::set<Kind>(kinds.begin(), kinds.end()).size(), kinds.size()) << "a kind named twice";
}

TEST_F(ScriptTest, RowsKeepTheirOrderPositionsAndSteps) {
    const auto& stage1 = game()->scenes[Stage1].list(EnemyList);
    EXPECT_EQ(kindName(*stage1.front()), "Zako6");
    EXPECT_EQ(stage1.front()->appearStep, 20);
    EXPECT_EQ(stage1.front()->x, 660);
    EXPECT_EQ(stage1.front()->y, 400);
    // The y = 40 file of Zako10 first, then 440, then 240.
    EXPECT_EQ(stage1[19]->y, 40);
    // The indices go up by four, one file at a time, so a row added or moved earlier in the list
    // shows up here.
    EXPECT_EQ(stage1[23]->y, 440);
    EXPECT_EQ(stage1[27]->y, 240);
    EXPECT_EQ(kindName(*stage1.back()), "Zako9");
    EXPECT_EQ(stage1.back()->appearStep, 460);

    const auto& stage3 = game()->scenes[Stage3].list(EnemyList);
    EXPECT_EQ(kindName(*stage3.back()), "Zako13");
    EXPECT_EQ(stage3.back()->appearStep, 750);
    EXPECT_EQ(stage3.back()->x, 640);

    const auto& title = game()->scenes[TitleScene];
    EXPECT_EQ(title.list(EffectList)[0]->x, 182);
    EXPECT_EQ(title.list(EffectList)[0]->y, 383);
    // The cast gives null if another kind stands at this index, and the ASSERT below then stops
    // the test before either pointer is used.
    const auto* demo14 = dynamic_cast<const Zako14*>(title.list(EnemyList)[1].get());
    const auto* demo13 = dynamic_cast<const Zako13*>(title.list(EnemyList)[3].get());
    ASSERT_TRUE(demo14 && demo13);
    EXPECT_EQ(demo14->demoMode, 1);
    EXPECT_EQ(demo14->musicStarted, 0);
    EXPECT_EQ(demo13->demoMode, 1);
    EXPECT_EQ(demo13->musicStarted, 1);
    // The object wakes on the step after this one, the 411 that the timeline test counts from.
    EXPECT_EQ(demo13->appearStep, 410);
}

TEST_F(ScriptTest, TitleDemonstrationRunsOnItsTimelineAndRestarts) {
    runFrames(5400);
    // The title picture wakes with step 1, Zako14 with step 171, Zako13 with
    // step 411; 41 list passes a step, six a frame, the enemies' pass second.
    EXPECT_EQ(trace.firstFrameOf("music brave.mid"), 8);
    // Step 171 is complete after 171 * 41 = 7011 passes, in the middle of frame 1169, whose
    // enemies' pass was number 7010. The next enemies' pass comes in frame 1170. In the same way
    // step 411 reaches Zako13 in frame 2810.
    EXPECT_EQ(trace.firstFrameOf("music P-07.mid"), 1170);
    const int end = trace.firstFrameOf("scene 4 4");
    EXPECT_EQ(end, 2810 + 2500);
    bool restartFollows = false;
    // Written as i + 1 < size() because size() - 1 would wrap around on an empty trace.
    for (size_t i = 0; i + 1 < trace.events.size(); ++i) {
        if (trace.events[i].second == "scene 4 4") restartFollows = trace.events[i + 1].second == "restart";
    }
    EXPECT_TRUE(restartFollows);
    EXPECT_EQ(game()->currentScene, TitleScene);
}

}  // namespace
