#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app.h"
#include "menu/pause_menu.h"
#include "platform/audio/offline_audio.h"
#include "platform/files/path_text.h"
#include "platform/platform.h"
#include "replay/replay_list.h"
#include "shell/launch.h"
#include "support/menu_presses.h"
#include "support/scripted_loop.h"
#include "support/temp_dir.h"

namespace {

const std::string kKept = std::string(ORQ_REPLAY_FIXTURES) + "/kept";

// Newest first by name; the one cut short (no end line) is damaged; the
// others' lengths come from their from and end lines.
TEST(KeptReplays, ListedNewestFirstWithTheirLengthsAndTheDamagedMarked) {
    const std::vector<KeptReplay> list = listKeptReplays(kKept);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].path.filename(), "2026-12-22_09-15-47.replay");
    EXPECT_TRUE(list[0].damaged);
    EXPECT_EQ(list[1].path.filename(), "2026-12-21_18-40-02.replay");
    EXPECT_FALSE(list[1].damaged);
    EXPECT_EQ(list[1].frames, 1300);
    EXPECT_EQ(list[1].reached, 1);
    EXPECT_EQ(list[1].started, "2026-12-21T18:40:02Z");
    EXPECT_EQ(list[2].frames, 400);
    EXPECT_EQ(list[2].reached, 0) << "its end line does not say";
    EXPECT_TRUE(listKeptReplays(kKept + "/none").empty());
}

// Two plays saved in the same second: the second one's name has "-2", and it is the newer.
TEST(KeptReplays, TheSecondOfASecondIsNewer) {
    TempDir dir;
    dir.write("2026-12-20_05-03-12.replay", "ORQ replay\n");
    dir.write("2026-12-20_05-03-12-2.replay", "ORQ replay\n");
    const std::vector<KeptReplay> list = listKeptReplays(dir.path);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].path.filename(), "2026-12-20_05-03-12-2.replay");
    EXPECT_TRUE(list[0].damaged) << "a header alone is no replay";
}

// The Replays page: the list as the shell offers it, a damaged one refused
// with a word, a good one chosen to be watched.
TEST(KeptReplays, ThePageOffersTheGoodOnesAndRefusesTheDamaged) {
    PlayerSettings player;
    std::vector<std::string> watched;
    offerKeptReplays(player, kKept, [&](const Replay& r) {
        watched.push_back(r.started);
        return true;
    });
    PauseMenu menu;
    menu.open(false);
    menu.setReplays(player.keptReplays());
    Settings s;
    const auto run = [&](const std::string& presses) {
        PauseMenu::Outcome last;
        for (char c : presses) last = menu.handle(press(c), s, {});
        return last;
    };
    run("DDDDDDC");
    ASSERT_EQ(menu.page(), PauseMenu::Page::Replays);
    EXPECT_EQ(menu.current(), "2026-12-22 09:15  ");
    EXPECT_EQ(run("C").command, PauseMenu::Command::None);
    EXPECT_EQ(menu.note(), "This replay is damaged and cannot be watched");
    const PauseMenu::Outcome chosen = run("DC");
    EXPECT_EQ(menu.current(), "2026-12-21 18:40  0:21");
    EXPECT_EQ(player.keptReplays()[1].reached, "stage 1");
    ASSERT_EQ(chosen.command, PauseMenu::Command::WatchReplay);
    EXPECT_EQ(std::filesystem::path(chosen.replay).filename(), "2026-12-21_18-40-02.replay");
    // What main loop does with the command: the replay is read and watched.
    EXPECT_TRUE(player.watchReplay(chosen.replay));
    EXPECT_EQ(watched, std::vector<std::string>{"2026-12-21T18:40:02Z"});
    menu.watched();
    EXPECT_EQ(menu.page(), PauseMenu::Page::Replays);
    run("Q");
    EXPECT_EQ(menu.page(), PauseMenu::Page::Main);
    EXPECT_EQ(menu.current(), "Replays");
}

// Watching from the menu: the game under the menu stands still while the
// replay plays, and the menu is back on the Replays page after it.
TEST(KeptReplays, WatchingFromTheMenuComesBackToThePage) {
    ScriptedLoop game;
    PlayerSettings player;
    int watches = 0;
    player.keptReplays = [] {
        return std::vector<PauseMenu::ReplayItem>{{"a.replay", "2026-12-21 18:40", "0:21", "", false}};
    };
    player.watchReplay = [&](const std::string& path) {
        EXPECT_EQ(path, "a.replay");
        ++watches;
        return true;
    };
    // Frame 10 starts stage 1; the menu opens with P; down to Replays, in,
    // the first one chosen, then Escape twice closes the menu.
    const ScriptedLoop::Script script = {{10, Key::Return}, {40, Key::P},     {42, Key::Down}, {44, Key::Down},
                                         {46, Key::Down},   {48, Key::Down},  {50, Key::Down}, {52, Key::Down},
                                         {54, Key::Return}, {56, Key::Return}};
    bool onReplaysAfter = false;
    const MainLoop& loop = game.loop;
    EXPECT_EQ(game.run(player, script,
                       [&](int pass) {
                           if (pass == 58)
                               onReplaysAfter = loop.menu().page() == PauseMenu::Page::Replays && loop.paused();
                           if (pass == 60 || pass == 62) return WindowEvent::EscapePressed;
                           if (pass >= 80) return WindowEvent::Close;
                           return WindowEvent::None;
                       }),
              0);
    EXPECT_EQ(watches, 1);
    EXPECT_TRUE(onReplaysAfter);
    EXPECT_EQ(game.pass, 80) << "the escapes closed the menu and did not end the game";
}

}  // namespace
