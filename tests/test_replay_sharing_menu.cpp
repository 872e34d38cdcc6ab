// The Replays page where replays may be shared as links: a chosen replay has
// a page of its own, to watch it or share it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/settings.h"
#include "menu/pause_menu.h"

namespace {

MenuInput press(char c) {
    MenuInput in;
    if (c == 'U') in.up = true;
    if (c == 'D') in.down = true;
    if (c == 'C') in.choose = true;
    if (c == 'B') in.back = true;
    return in;
}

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

}  // namespace
