#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.h"
#include "menu/menu_input.h"
#include "platform/text/hud_text.h"
#include "platform/video/surface.h"

// The pause menu: pages of entries over the frozen picture. Its setting
// entries come from the settings' rows (config/setting_rows.h); it changes
// the settings it is handed and says which; whoever runs it writes them
// down, applies them and carries out the commands.
class PauseMenu {
public:
    enum class Page { Main, Display, Controls, Replays, ConfirmTitle, ConfirmQuit };
    enum class Command { None, Resume, BackToTitle, Quit, WatchReplay };

    struct Outcome {
        Command command = Command::None;
        std::vector<std::string_view> changed;  // settings keys, as in the file
        bool redraw = false;                    // what the menu shows has changed
        std::string replay;                     // WatchReplay: the file's path
    };

    // One kept replay as the Replays page lists it.
    struct ReplayItem {
        std::string path;
        std::string when;     // "2026-12-20 05:03"
        std::string length;   // "3:25"
        std::string reached;  // "stage 2"; "" when the file does not say
        bool damaged = false;
    };

    // What the menu shows beside the settings.
    struct View {
        std::string padName;         // "" when no pad is attached
        int largestWindowScale = 1;  // the window sizes offered go up to this
    };

    // onTitle: there is no play to leave, so no "Back to title", and the
    // menu is OPTIONS with Close in place of Resume.
    void open(bool onTitle);
    Outcome handle(const MenuInput& input, Settings& settings, const View& view);
    void draw(Surface& target, HudText& text, const Settings& settings, const View& view);

    // The Replays page's list, newest first.
    void setReplays(std::vector<ReplayItem> replays) { replays_ = std::move(replays); }
    // Back from watching a replay: on the Replays page, at the one watched.
    void watched() { note_.clear(); }

    Page page() const { return page_; }
    // The menu's or the page's title: PAUSED, OPTIONS, DISPLAY...
    std::string title() const;
    // The entry under the cursor, as drawn ("Music volume"...).
    std::string current() const;
    // An action is waiting for its key.
    bool binding() const { return binding_; }
    // The line under the entries ("X now fires forwards; Z fires backwards"), "" for none.
    const std::string& note() const { return note_; }

private:
    enum class Entry {
        Resume,
        Setting,
        Link,  // to another page
        Defaults,
        Back,
        BackToTitle,
        Quit,
        StayInPlay,
        LeavePlay,
        StayInGame,
        LeaveGame,
        Replay,
    };
    struct Line {
        Entry entry;
        std::string_view key = {};  // Setting: its key in the file
        Page target = Page::Main;   // Link: the page it opens
        std::size_t item = 0;       // Replay: its place in the list
    };
    std::vector<Line> lines() const;
    void go(Page page);
    // To the parent page, the cursor on the entry that led here.
    void goBack();
    Outcome choose(const Line& line, Settings& settings, const View& view);
    Outcome step(const Line& line, int direction, Settings& settings, const View& view);
    Outcome bind(const Line& line, Key key, Settings& settings);
    std::string label(const Line& line) const;
    std::string value(const Line& line, const Settings& settings) const;

    Page page_ = Page::Main;
    bool onTitle_ = false;
    std::size_t cursor_ = 0;
    bool binding_ = false;
    std::string note_;  // one line under the entries: why a key was refused...
    std::vector<ReplayItem> replays_;
};
