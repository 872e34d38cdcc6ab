#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.h"
#include "menu/menu_input.h"
#include "platform/text/hud_text.h"
#include "platform/video/surface.h"

// The pause menu: pages of entries over the frozen picture. It changes the
// settings it is handed and says which; whoever runs it writes them down,
// applies them and carries out the commands.
class PauseMenu {
public:
    enum class Page { Main, Display, Controls, ConfirmTitle };
    enum class Command { None, Resume, BackToTitle, Quit };

    struct Outcome {
        Command command = Command::None;
        std::vector<std::string_view> changed;  // settings keys, as in the file
        bool redraw = false;                    // what the menu shows has changed
    };

    // What the menu shows beside the settings.
    struct View {
        bool fullscreen = true;
        std::string padName;  // "" when no pad is attached
    };

    // onTitle: there is no play to leave, so no "Back to title".
    void open(bool onTitle);
    Outcome handle(const MenuInput& input, Settings& settings, const View& view);
    void draw(Surface& target, HudText& text, const Settings& settings, const View& view);

    Page page() const { return page_; }
    // The entry under the cursor, as drawn ("Music volume"...).
    std::string current() const;
    // An action is waiting for its key.
    bool binding() const { return binding_; }

private:
    enum class Entry {
        Resume,
        MusicVolume,
        EffectsVolume,
        Mute,
        Display,
        Controls,
        BackToTitle,
        Quit,
        Screen,
        Scale,
        DisplayBack,
        Bind,
        Defaults,
        ControlsBack,
        StayInPlay,
        LeavePlay,
    };
    struct Line {
        Entry entry;
        Action action = Action::Count;  // for Bind
    };
    std::vector<Line> lines() const;
    void go(Page page);
    Outcome choose(const Line& line, Settings& settings, const View& view);
    Outcome step(const Line& line, int direction, Settings& settings);
    std::string label(const Line& line) const;
    std::string value(const Line& line, const Settings& settings, const View& view) const;

    Page page_ = Page::Main;
    bool onTitle_ = false;
    std::size_t cursor_ = 0;
    bool binding_ = false;
    std::string note_;  // one line under the entries: why a key was refused...
};

// Keys that keep a job of their own in every scene and cannot be bound:
// Escape quits; M and the volume keys work the sound.
bool reservedKey(Key key);
// The keys of an action as the menu shows them: "Z, X, Space".
std::string keysText(const KeyList& keys);
