// The Replays page where replays may be shared as links: a chosen replay has
// a page of its own, to watch it or share it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/settings.h"
#include "game/app.h"
#include "menu/pause_menu.h"
#include "platform/audio/offline_audio.h"
#include "platform/platform.h"
#include "support/menu_presses.h"
#include "support/scripted_loop.h"

namespace {

TEST(ReplaySharingMenu, AChosenReplayIsWatchedOrSharedAsALink) {
    PauseMenu menu;
    menu.open(false);
    menu.setReplays({{"new.replay", "2026-12-22 09:15", "1:02", "stage 2", false},
                     {"old.replay", "2026-12-21 18:40", "0:21", "stage 1", false},
                     {"bad.replay", "2026-12-20 05:03", "", "", true}});
    Settings s;
    PauseMenu::View view;
    view.replayLinks = true;
    const auto run = [&](const std::string& presses) {
        PauseMenu::Outcome last;
        for (char c : presses) last = menu.handle(press(c), s, view);
        return last;
    };
    run("DDDDDDC");
    ASSERT_EQ(menu.page(), PauseMenu::Page::Replays);
    // The damaged one is still refused with a word.
    EXPECT_EQ(run("DDC").command, PauseMenu::Command::None);
    EXPECT_EQ(menu.page(), PauseMenu::Page::Replays);
    EXPECT_EQ(run("UC").command, PauseMenu::Command::None);
    ASSERT_EQ(menu.page(), PauseMenu::Page::ReplayChosen);
    EXPECT_EQ(menu.title(), "REPLAY");
    EXPECT_EQ(menu.current(), "Watch");

    const PauseMenu::Outcome shared = run("DC");
    EXPECT_EQ(menu.current(), "Share as a link");
    EXPECT_EQ(shared.command, PauseMenu::Command::ShareReplay);
    EXPECT_EQ(shared.replay, "old.replay");
    menu.shared("Link copied to the clipboard (812 characters).");
    EXPECT_EQ(menu.note(), "Link copied to the clipboard (812 characters).");

    const PauseMenu::Outcome watched = run("UC");
    EXPECT_EQ(watched.command, PauseMenu::Command::WatchReplay);
    EXPECT_EQ(watched.replay, "old.replay");
    // Back: the list again, at the one chosen.
    run("B");
    EXPECT_EQ(menu.page(), PauseMenu::Page::Replays);
    EXPECT_EQ(menu.current(), "2026-12-21 18:40  0:21");

    // Where no link is offered, choosing watches at once.
    EXPECT_EQ(menu.handle(press('C'), s, {}).command, PauseMenu::Command::WatchReplay);
}

// In play: the menu's Share as a link reaches the game's sharing with the
// chosen file, and what it says stays under the entries; the game under the
// menu goes on standing still.
TEST(ReplaySharingMenu, TheMainLoopSharesTheChosenReplayAndShowsTheNote) {
    ScriptedLoop game;
    PlayerSettings player;
    player.keptReplays = [] {
        return std::vector<PauseMenu::ReplayItem>{{"a.replay", "2026-12-21 18:40", "0:21", "", false}};
    };
    player.watchReplay = [](const std::string&) {
        ADD_FAILURE() << "watched, not shared";
        return true;
    };
    std::vector<std::string> shared;
    player.shareReplay = [&](const std::string& path) {
        shared.push_back(path);
        return std::string("Link copied to the clipboard (812 characters).");
    };
    // Frame 10 starts stage 1; P opens the menu; down to Replays, in, the
    // replay chosen, down to Share as a link, chosen.
    const ScriptedLoop::Script script = {{10, Key::Return}, {40, Key::P},      {42, Key::Down}, {44, Key::Down},
                                         {46, Key::Down},   {48, Key::Down},   {50, Key::Down}, {52, Key::Down},
                                         {54, Key::Return}, {56, Key::Return}, {58, Key::Down}, {60, Key::Return}};
    std::string note, page;
    const MainLoop& loop = game.loop;
    EXPECT_EQ(game.run(player, script,
                       [&](int pass) {
                           if (pass == 64) {
                               note = loop.menu().note();
                               page = loop.menu().title();
                           }
                           return pass >= 66 ? WindowEvent::Close : WindowEvent::None;
                       }),
              0);
    EXPECT_EQ(shared, std::vector<std::string>{"a.replay"});
    EXPECT_EQ(note, "Link copied to the clipboard (812 characters).");
    EXPECT_EQ(page, "REPLAY");
    EXPECT_TRUE(loop.paused());
}

}  // namespace
