/*
 * Runs the menu as a small state machine over page_, cursor_, binding_ and note_. handle() has
 * lines() build the page's entries, takes the one under the cursor and passes it to bind(),
 * choose() or step(), which change the settings and report through an Outcome. draw() builds the
 * same list again, so the cursor is a bare index whose meaning depends on page_, onTitle_ and the
 * replay list. open() sets the starting state and belongs before each showing of the menu.
 */
#include "menu/pause_menu.h"

#include <algorithm>

#include "config/setting_rows.h"
#include "platform/system/program_exit.h"

namespace {

// The actions of the bindable rows, by their key in the file.
constexpr Action kBindable[] = {Action::Up,           Action::Down,        Action::Left,  Action::Right,
                                Action::FireBackward, Action::FireForward, Action::Start, Action::Pause};

// Action::Count means that no bindable row has this key.
Action actionOf(std::string_view key) {
    for (Action a : kBindable) {
        if (actionSettingName(a) == key) return a;
    }
    return Action::Count;
}

// What a key of the action does, for the notes: one key, then several.
struct Deed {
    const char* one;
    const char* many;
};
// Pause and Count share the return below the switch; with no default, a compiler that checks enums
// can point out an action left out.
Deed deedOf(Action a) {
    switch (a) {
        case Action::Up: return {"moves up", "move up"};
        case Action::Down: return {"moves down", "move down"};
        case Action::Left: return {"moves left", "move left"};
        case Action::Right: return {"moves right", "move right"};
        case Action::FireBackward: return {"fires backwards", "fire backwards"};
        case Action::FireForward: return {"fires forwards", "fire forwards"};
        case Action::Start: return {"starts", "start"};
        case Action::Pause:
        case Action::Count: break;
    }
    return {"opens the menu", "open the menu"};
}
std::string does(const KeyList& keys, Action a) {
    return keysText(keys) + " " + (keys.size() == 1 ? deedOf(a).one : deedOf(a).many);
}

// The actions of play share no key; Start, read only on the title, shares
// its keys with the fire buttons as the game was made.
bool clashes(Action a, Action b) { return a != b && a != Action::Start && b != Action::Start; }

const char* pageTitle(PauseMenu::Page page) {
    switch (page) {
        case PauseMenu::Page::Display: return "DISPLAY";
        case PauseMenu::Page::Controls: return "CONTROLS";
        case PauseMenu::Page::Replays: return "REPLAYS";
        case PauseMenu::Page::ConfirmTitle: return "BACK TO TITLE";
        case PauseMenu::Page::ConfirmQuit: return "QUIT";
        case PauseMenu::Page::Main: break;
    }
    return "";
}

// None marks the pages that show no setting rows.
SettingPage rowsOf(PauseMenu::Page page) {
    switch (page) {
        case PauseMenu::Page::Main: return SettingPage::Main;
        case PauseMenu::Page::Display: return SettingPage::Display;
        case PauseMenu::Page::Controls: return SettingPage::Controls;
        default: return SettingPage::None;
    }
}

// Layout of the box, in pixels of the 640 x 480 picture.
constexpr int kBoxWidth = 440;
constexpr int kLineHeight = 22;
constexpr int kPadding = 14;
constexpr uint16_t kWhite = 0xFFFF;

void darken(Surface& s, int left, int top, int width, int height) {
    const int right = std::min(left + width, s.width()), bottom = std::min(top + height, s.height());
    for (int y = std::max(top, 0); y < bottom; ++y) {
        uint16_t* row = s.row(y);
        for (int x = std::max(left, 0); x < right; ++x) {
            // An eighth of each channel: the picture stays in sight, the text stands out.
            const int p = row[x];
            // Each channel of the 5-6-5 pixel is cut to its top bits before being put back, so
            // nothing spills into its neighbour. White, 0xFFFF, gives red 3, green 7 and blue 3:
            // 0x18E3.
            row[x] = static_cast<uint16_t>(((p >> 14) << 11) | ((((p >> 5) & 63) >> 3) << 5) | ((p & 31) >> 3));
        }
    }
}

void frame(Surface& s, int left, int top, int width, int height) {
    for (int x = left; x < left + width; ++x) {
        s.setPixel(x, top, kWhite);
        s.setPixel(x, top + height - 1, kWhite);
    }
    for (int y = top; y < top + height; ++y) {
        s.setPixel(left, y, kWhite);
        s.setPixel(left + width - 1, y, kWhite);
    }
}

}  // namespace

// Drops whatever page, prompt or note an earlier showing left behind; the replay list stays as
// setReplays() gave it.
void PauseMenu::open(bool onTitle) {
    onTitle_ = onTitle;
    page_ = Page::Main;
    cursor_ = 0;
    binding_ = false;
    note_.clear();
}

std::string PauseMenu::title() const {
    if (page_ == Page::Main) return onTitle_ ? "OPTIONS" : "PAUSED";
    return pageTitle(page_);
}

// Built afresh on each call, so it follows the page and the replay list without any upkeep. Every
// page yields at least one entry, which current() and handle() need when they take size() - 1.
std::vector<PauseMenu::Line> PauseMenu::lines() const {
    std::vector<Line> out;
    const auto rows = [&](SettingPage page) {
        for (const SettingRow& row : settingRows()) {
            if (row.page == page) out.push_back({Entry::Setting, row.key});
        }
    };
    switch (page_) {
        case Page::Main:
            out.push_back({Entry::Resume});
            rows(SettingPage::Main);
            for (Page p : {Page::Display, Page::Controls, Page::Replays}) out.push_back({Entry::Link, {}, p});
            if (!onTitle_) out.push_back({Entry::BackToTitle});
            // Quit has to stay last here: handle() looks at the last entry to decide whether Up
            // may wrap round.
            if (programCanQuit()) out.push_back({Entry::Quit});
            break;
        case Page::Display:
        case Page::Controls:
            rows(rowsOf(page_));
            if (page_ == Page::Controls) out.push_back({Entry::Defaults});
            out.push_back({Entry::Back});
            break;
        case Page::Replays:
            // Page::Main only fills the target's place. The index i points into replays_, so a
            // Line holds good only until setReplays() is next called.
            for (std::size_t i = 0; i < replays_.size(); ++i) out.push_back({Entry::Replay, {}, Page::Main, i});
            out.push_back({Entry::Back});
            break;
        // The entry that stays comes first because go() puts the cursor on 0: a second press of
        // the same key does not confirm.
        case Page::ConfirmTitle: out = {{Entry::StayInPlay}, {Entry::LeavePlay}}; break;
        case Page::ConfirmQuit: out = {{Entry::StayInGame}, {Entry::LeaveGame}}; break;
    }
    return out;
}

std::string PauseMenu::current() const {
    const auto all = lines();
    // The cursor may lie past the end if the replay list has shrunk since the last handle().
    return label(all[std::min(cursor_, all.size() - 1)]);
}

void PauseMenu::go(Page page) {
    page_ = page;
    cursor_ = 0;
    binding_ = false;
    note_.clear();
}

// go() overwrites page_, so the page being left is noted first. The entry is then looked for by
// what it opens, as its index shifts with the number of rows: with two Main settings, Replays is
// entry 5. Without a match the cursor stays on 0.
void PauseMenu::goBack() {
    const Page from = page_;
    go(Page::Main);
    const auto all = lines();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Line& l = all[i];
        if ((l.entry == Entry::Link && l.target == from) ||
            (l.entry == Entry::BackToTitle && from == Page::ConfirmTitle) ||
            (l.entry == Entry::Quit && from == Page::ConfirmQuit)) {
            cursor_ = i;
        }
    }
}

std::string PauseMenu::label(const Line& line) const {
    switch (line.entry) {
        case Entry::Resume: return onTitle_ ? "Close" : "Resume";
        case Entry::Setting: {
            const SettingRow* row = settingRow(line.key);
            return row ? std::string(row->label) : "";
        }
        case Entry::Link:
            switch (line.target) {
                case Page::Display: return "Display";
                case Page::Controls: return "Controls";
                default: return "Replays";
            }
        case Entry::Defaults: return "Defaults";
        case Entry::Back: return "Back";
        case Entry::BackToTitle: return "Back to title";
        case Entry::Quit: return "Quit";
        case Entry::StayInPlay: return "No, go on playing";
        case Entry::LeavePlay: return "Yes, back to the title";
        case Entry::StayInGame: return "No";
        case Entry::LeaveGame: return "Yes, quit";
        case Entry::Replay: {
            const ReplayItem& r = replays_[line.item];
            return r.when + "  " + r.length;
        }
    }
    return "";
}

std::string PauseMenu::value(const Line& line, const Settings& s) const {
    switch (line.entry) {
        case Entry::Setting:
            // Only the row under the cursor shows the prompt. The cursor needs no clamping here:
            // binding_ is set only in choose(), which handle() calls after clamping it.
            if (binding_ && lines()[cursor_].key == line.key) return "press a key";
            return settingShown(s, line.key);
        case Entry::Replay: {
            const ReplayItem& r = replays_[line.item];
            return r.damaged ? "damaged" : r.reached;
        }
        default: return "";
    }
}

// Serves Left and Right, and choose() for toggles and choices. An entry that is no setting, a row
// of keys or a refused step gives back an empty Outcome, with no redraw.
PauseMenu::Outcome PauseMenu::step(const Line& line, int direction, Settings& s, const View& view) {
    Outcome out;
    if (line.entry != Entry::Setting) return out;
    const SettingRow* row = settingRow(line.key);
    if (!row || row->kind == SettingKind::KeyList) return out;
    if (!stepSetting(s, line.key, direction, view.largestWindowScale)) return out;
    out.changed.push_back(line.key);
    out.redraw = true;
    // Turning the sound up or down means wanting to hear it.
    if (row->kind == SettingKind::Step && s.mute) {
        s.mute = false;
        out.changed.push_back("mute");
    }
    return out;
}

// Gives the action this one key in place of all it had. With Z firing backwards and X forwards,
// binding Z to forwards empties the backwards list, which then takes X: the note says that Z now
// fires forwards and X fires backwards, and both settings are reported.
PauseMenu::Outcome PauseMenu::bind(const Line& line, Key key, Settings& s) {
    Outcome out;
    out.redraw = true;
    const Action action = actionOf(line.key);
    // binding_ stays set, so the prompt goes on and the next key is tried in turn.
    if (reservedKey(key)) {
        note_ = std::string(keyName(key)) + " keeps its own job; press another key";
        return out;
    }
    binding_ = false;
    note_.clear();
    // A copy, since it may be handed to another action below and is compared before anything
    // changes.
    const KeyList before = s.keysOf(action);
    // Nothing to store, but the redraw stays set because the prompt has gone.
    if (before == KeyList{key}) return out;
    // A key does one thing in play: the action that had it lets it go, or,
    // left with none, takes the keys this one had.
    for (Action other : kBindable) {
        KeyList& keys = s.keysOf(other);
        // Start clashes with nothing, so binding it takes no key from the others, and a key it
        // holds stays with it when another action gets the same one.
        if (!clashes(action, other) || std::find(keys.begin(), keys.end(), key) == keys.end()) continue;
        keys.erase(std::remove(keys.begin(), keys.end(), key), keys.end());
        if (keys.empty()) keys = before;
        note_ = std::string(keyName(key)) + " now " + deedOf(action).one + "; " + does(keys, other);
        out.changed.push_back(actionSettingName(other));
    }
    s.keysOf(action) = KeyList{key};
    // The chosen setting goes ahead of those that had to give way.
    out.changed.insert(out.changed.begin(), line.key);
    return out;
}

// redraw is set beforehand for all cases; the one that does nothing takes it back.
PauseMenu::Outcome PauseMenu::choose(const Line& line, Settings& s, const View& view) {
    Outcome out;
    out.redraw = true;
    switch (line.entry) {
        case Entry::Resume: out.command = Command::Resume; break;
        case Entry::Setting: {
            const SettingRow* row = settingRow(line.key);
            if (row && row->kind == SettingKind::KeyList) {
                // Only opens the prompt. The key comes with a later handle(), so the press that
                // chose the row is not itself bound.
                binding_ = true;
                note_ = "Press the key for " + std::string(row->label) + " (Escape: keep it)";
            } else if (row && (row->kind == SettingKind::Toggle || row->kind == SettingKind::Choice)) {
                // Returns step()'s own Outcome, so the redraw depends on whether the value really
                // moved.
                return step(line, +1, s, view);
            } else {
                out.redraw = false;
            }
            break;
        }
        // go() changes page_, yet line stays valid: it refers to the list handle() holds, not to
        // one rebuilt for the new page.
        case Entry::Link: go(line.target); break;
        case Entry::Back: goBack(); break;
        case Entry::BackToTitle: go(Page::ConfirmTitle); break;
        case Entry::Quit: go(Page::ConfirmQuit); break;
        case Entry::Defaults: {
            const Settings defaults;
            for (const SettingRow& row : settingRows()) {
                if (row.page != SettingPage::Controls) continue;
                const std::string original = settingText(defaults, row.key);
                // Rows already at their default are left out of changed, so a second Defaults
                // reports nothing but still shows the note.
                if (settingText(s, row.key) == original) continue;
                applySetting(s, row.key, original);
                out.changed.push_back(row.key);
            }
            note_ = "The keys are the original ones again";
            break;
        }
        case Entry::StayInPlay:
        case Entry::StayInGame: goBack(); break;
        // Leaving is only asked for: the page stays as it is and the caller carries the command
        // out.
        case Entry::LeavePlay: out.command = Command::BackToTitle; break;
        case Entry::LeaveGame: out.command = Command::Quit; break;
        case Entry::Replay:
            if (replays_[line.item].damaged) {
                note_ = "This replay is damaged and cannot be watched";
            } else {
                out.command = Command::WatchReplay;
                out.replay = replays_[line.item].path;
            }
            break;
    }
    return out;
}

// Acts on one request a call, and the order of the tests decides which: an open prompt, then going
// back, closing, choosing, moving and last stepping a value.
PauseMenu::Outcome PauseMenu::handle(const MenuInput& in, Settings& s, const View& view) {
    const auto all = lines();
    // The replay list may have become shorter since the last call.
    cursor_ = std::min(cursor_, all.size() - 1);
    const Line& line = all[cursor_];
    Outcome out;
    // The prompt comes before everything else, so a key that would close the menu or move the
    // cursor can be bound instead of doing its job.
    if (binding_) {
        if (in.back || in.escape) {
            binding_ = false;
            note_.clear();
            out.redraw = true;
        } else if (in.key) {
            return bind(line, *in.key, s);
        }
        return out;
    }
    if (in.escape || in.back) {
        if (page_ == Page::Main) {
            out.command = Command::Resume;
        } else {
            goBack();
            out.redraw = true;
        }
        return out;
    }
    // Leaves the menu from any page at once, where Escape and back go up one page first.
    if (in.close) {
        out.command = Command::Resume;
        return out;
    }
    // Choosing comes before moving: a key bound to both chooses.
    if (in.choose) return choose(line, s, view);
    if (in.up || in.down) {
        const std::size_t n = all.size();
        if (in.down) {
            // Down always wraps: from entry 4 of 5 to entry 0.
            cursor_ = (cursor_ + 1) % n;
        } else if (cursor_ > 0) {
            --cursor_;
        } else {
            // Up from the first entry reaches the last only where that does no harm.
            const Entry last = all.back().entry;
            // Holding the cursor at the top keeps one Up too many from landing on an entry that
            // quits or ends the play. Back to title may be reached this way, since it asks first.
            if (last != Entry::Quit && last != Entry::LeavePlay && last != Entry::LeaveGame) cursor_ = n - 1;
        }
        out.redraw = true;
        return out;
    }
    if (in.left || in.right) return step(line, in.right ? +1 : -1, s, view);
    return out;
}

void PauseMenu::draw(Surface& target, HudText& text, const Settings& s, const View& view) {
    const auto all = lines();
    std::vector<std::string> notes;
    std::string question;
    if (page_ == Page::ConfirmTitle) question = "Back to the title? This play ends.";
    if (page_ == Page::ConfirmQuit) question = "Quit ORQ?";
    if (page_ == Page::Controls) {
        notes.push_back(view.padName.empty() ? "Pad: none attached" : "Pad: " + view.padName);
    }
    if (page_ == Page::Replays && replays_.empty()) notes.push_back("No replays kept yet");
    if (!note_.empty()) notes.push_back(note_);
    // The 2 stands for the heading and the blank line under it. An empty Replays page has one
    // entry and one note: 28 + 22 * 4 = 116 pixels, so top is 182. Anything new that takes a line
    // must be counted here as well.
    const int height =
        kPadding * 2 + kLineHeight * (2 + static_cast<int>(all.size() + notes.size()) + (question.empty() ? 0 : 1));
    const int left = (640 - kBoxWidth) / 2;
    const int top = std::max(4, (480 - height) / 2);
    darken(target, left, top, kBoxWidth, height);
    frame(target, left, top, kBoxWidth, height);
    const std::string heading = title();
    text.draw(target, (640 - text.width(heading)) / 2, top + kPadding, heading, 255, 255, 255);
    int y = top + kPadding + kLineHeight * 2;
    if (!question.empty()) {
        text.draw(target, left + kPadding, y, question, 255, 255, 255);
        y += kLineHeight;
    }
    for (std::size_t i = 0; i < all.size(); ++i, y += kLineHeight) {
        const bool at = i == cursor_;
        // Yellow for the entry under the cursor, white for the others.
        const int g = 255, b = at ? 0 : 255;
        if (at) text.draw(target, left + kPadding, y, ">", 255, g, b);
        text.draw(target, left + kPadding + 16, y, label(all[i]), 255, g, b);
        const std::string v = value(all[i], s);
        // Set by its width to end at x = 526, the padding inside the box's right edge.
        if (!v.empty()) text.draw(target, left + kBoxWidth - kPadding - text.width(v), y, v, 255, g, b);
    }
    for (const std::string& n : notes) {
        text.draw(target, left + kPadding, y, n, 160, 200, 255);
        y += kLineHeight;
    }
}
