#include "menu/pause_menu.h"

#include <algorithm>

#include "config/volume_curve.h"
#include "platform/system/program_exit.h"

namespace {

constexpr Action kBindable[] = {Action::Up,           Action::Down,        Action::Left,  Action::Right,
                                Action::FireBackward, Action::FireForward, Action::Start, Action::Pause};

const char* actionLabel(Action a) {
    switch (a) {
        case Action::Up: return "Up";
        case Action::Down: return "Down";
        case Action::Left: return "Left";
        case Action::Right: return "Right";
        case Action::FireBackward: return "Fire backwards";
        case Action::FireForward: return "Fire forwards";
        case Action::Start: return "Start";
        case Action::Pause:
        case Action::Count: break;
    }
    return "Pause";
}

const char* scaleModeLabel(ScaleMode m) {
    switch (m) {
        case ScaleMode::Integer: return "integer";
        case ScaleMode::Fit: return "fit";
        case ScaleMode::Auto: break;
    }
    return "auto";
}

// Layout of the box, in pixels of the 640 x 480 picture.
constexpr int kBoxWidth = 420;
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

bool reservedKey(Key key) {
    switch (key) {
        case Key::Escape:
        case Key::M:
        case Key::Minus:
        case Key::Equals:
        case Key::LeftBracket:
        case Key::RightBracket:
        case Key::KeypadMinus:
        case Key::KeypadPlus: return true;
        default: return false;
    }
}

std::string keysText(const KeyList& keys) {
    if (keys.empty()) return "none";
    std::string text;
    for (Key k : keys) {
        if (!text.empty()) text += ", ";
        text += keyName(k);
    }
    return text;
}

void PauseMenu::open(bool onTitle) {
    onTitle_ = onTitle;
    page_ = Page::Main;
    cursor_ = 0;
    binding_ = false;
    note_.clear();
}

std::vector<PauseMenu::Line> PauseMenu::lines() const {
    std::vector<Line> out;
    switch (page_) {
        case Page::Main:
            for (Entry e : {Entry::Resume, Entry::MusicVolume, Entry::EffectsVolume, Entry::Mute, Entry::Display,
                            Entry::Controls, Entry::BackToTitle, Entry::Quit}) {
                if (e == Entry::BackToTitle && onTitle_) continue;
                if (e == Entry::Quit && !programCanQuit()) continue;
                out.push_back({e});
            }
            break;
        case Page::Display: out = {{Entry::Screen}, {Entry::Scale}, {Entry::DisplayBack}}; break;
        case Page::Controls:
            for (Action a : kBindable) out.push_back({Entry::Bind, a});
            out.push_back({Entry::Defaults});
            out.push_back({Entry::ControlsBack});
            break;
        case Page::ConfirmTitle: out = {{Entry::StayInPlay}, {Entry::LeavePlay}}; break;
    }
    return out;
}

std::string PauseMenu::current() const {
    const auto all = lines();
    return label(all[std::min(cursor_, all.size() - 1)]);
}

void PauseMenu::go(Page page) {
    page_ = page;
    cursor_ = 0;
    note_.clear();
}

std::string PauseMenu::label(const Line& line) const {
    switch (line.entry) {
        case Entry::Resume: return "Resume";
        case Entry::MusicVolume: return "Music volume";
        case Entry::EffectsVolume: return "Effects volume";
        case Entry::Mute: return "Mute";
        case Entry::Display: return "Display";
        case Entry::Controls: return "Controls";
        case Entry::BackToTitle: return "Back to title";
        case Entry::Quit: return "Quit";
        case Entry::Screen: return "Screen";
        case Entry::Scale: return "Scale";
        case Entry::DisplayBack:
        case Entry::ControlsBack: return "Back";
        case Entry::Bind: return actionLabel(line.action);
        case Entry::Defaults: return "Defaults";
        case Entry::StayInPlay: return "No, go on playing";
        case Entry::LeavePlay: return "Yes, back to the title";
    }
    return "";
}

std::string PauseMenu::value(const Line& line, const Settings& s, const View& view) const {
    switch (line.entry) {
        case Entry::MusicVolume: return "< " + std::to_string(s.musicVolume) + " % >";
        case Entry::EffectsVolume: return "< " + std::to_string(s.effectsVolume) + " % >";
        case Entry::Mute: return s.mute ? "on" : "off";
        case Entry::Screen: return view.fullscreen ? "< full screen >" : "< window >";
        case Entry::Scale: return std::string("< ") + scaleModeLabel(s.scaleMode) + " >";
        case Entry::Bind:
            if (binding_ && lines()[cursor_].action == line.action) return "press a key";
            return keysText(s.keyBindings()[line.action]);
        default: return "";
    }
}

PauseMenu::Outcome PauseMenu::step(const Line& line, int direction, Settings& s) {
    Outcome out;
    const auto volume = [&](Percent& v, std::string_view name) {
        // To the next whole step, so a value from the file joins the steps.
        const int from = v.value;
        int to = direction > 0 ? (from / kVolumeStep + 1) * kVolumeStep
                               : ((from + kVolumeStep - 1) / kVolumeStep - 1) * kVolumeStep;
        to = std::clamp(to, 0, 100);
        if (to == from) return;
        v = to;
        out.changed.push_back(name);
        // Turning the sound up or down means wanting to hear it.
        if (s.mute) {
            s.mute = false;
            out.changed.push_back("mute");
        }
        out.redraw = true;
    };
    switch (line.entry) {
        case Entry::MusicVolume: volume(s.musicVolume, "music_volume"); break;
        case Entry::EffectsVolume: volume(s.effectsVolume, "effects_volume"); break;
        case Entry::Mute:
            s.mute = !s.mute;
            out.changed.push_back("mute");
            out.redraw = true;
            break;
        case Entry::Screen:
            s.fullscreen = !s.fullscreen;
            out.changed.push_back("fullscreen");
            out.redraw = true;
            break;
        case Entry::Scale: {
            constexpr ScaleMode order[] = {ScaleMode::Auto, ScaleMode::Integer, ScaleMode::Fit};
            const auto at = std::find(std::begin(order), std::end(order), s.scaleMode) - std::begin(order);
            s.scaleMode = order[(at + (direction > 0 ? 1 : 2)) % 3];
            out.changed.push_back("scale_mode");
            out.redraw = true;
            break;
        }
        default: break;
    }
    return out;
}

PauseMenu::Outcome PauseMenu::choose(const Line& line, Settings& s, const View&) {
    Outcome out;
    out.redraw = true;
    switch (line.entry) {
        case Entry::Resume: out.command = Command::Resume; break;
        case Entry::Mute:
        case Entry::Screen:
        case Entry::Scale: return step(line, +1, s);
        case Entry::MusicVolume:
        case Entry::EffectsVolume: out.redraw = false; break;
        case Entry::Display: go(Page::Display); break;
        case Entry::Controls: go(Page::Controls); break;
        case Entry::BackToTitle: go(Page::ConfirmTitle); break;
        case Entry::Quit: out.command = Command::Quit; break;
        case Entry::DisplayBack:
            go(Page::Main);
            cursor_ = 4;
            break;
        case Entry::ControlsBack:
            go(Page::Main);
            cursor_ = 5;
            break;
        case Entry::Bind:
            binding_ = true;
            note_ = "Press the key for " + std::string(actionLabel(line.action)) + " (pad B: keep it)";
            break;
        case Entry::Defaults:
            for (Action a : kBindable) {
                if (s.keysOf(a) != defaultKeys(a)) {
                    s.keysOf(a) = defaultKeys(a);
                    out.changed.push_back(actionSettingName(a));
                }
            }
            note_ = "The keys are the original ones again";
            break;
        case Entry::StayInPlay: go(Page::Main); break;
        case Entry::LeavePlay: out.command = Command::BackToTitle; break;
    }
    return out;
}

PauseMenu::Outcome PauseMenu::handle(const MenuInput& in, Settings& s, const View& view) {
    const auto all = lines();
    const Line& line = all[std::min(cursor_, all.size() - 1)];
    if (binding_) {
        Outcome out;
        if (in.back) {
            binding_ = false;
            note_.clear();
            out.redraw = true;
        } else if (in.key) {
            out.redraw = true;
            if (reservedKey(*in.key)) {
                note_ = std::string(keyName(*in.key)) + " keeps its own job; press another key";
            } else {
                binding_ = false;
                note_.clear();
                if (s.keysOf(line.action) != KeyList{*in.key}) {
                    s.keysOf(line.action) = KeyList{*in.key};
                    out.changed.push_back(actionSettingName(line.action));
                }
            }
        }
        return out;
    }
    if (in.close) {
        Outcome out;
        out.command = Command::Resume;
        return out;
    }
    Outcome out;
    if (in.up || in.down) {
        const std::size_t n = all.size();
        cursor_ = in.up ? (cursor_ + n - 1) % n : (cursor_ + 1) % n;
        out.redraw = true;
        return out;
    }
    if (in.left || in.right) return step(line, in.right ? +1 : -1, s);
    if (in.choose) return choose(line, s, view);
    if (in.back) {
        if (page_ == Page::Main) {
            out.command = Command::Resume;
        } else {
            const Page from = page_;
            go(Page::Main);
            cursor_ = from == Page::Display ? 4 : from == Page::Controls ? 5 : 0;
            out.redraw = true;
        }
    }
    return out;
}

void PauseMenu::draw(Surface& target, HudText& text, const Settings& s, const View& view) {
    const auto all = lines();
    std::vector<std::string> notes;
    const std::string question = page_ == Page::ConfirmTitle ? "Back to the title? This play ends." : "";
    if (page_ == Page::Controls) {
        notes.push_back(view.padName.empty() ? "Pad: none attached" : "Pad: " + view.padName);
    }
    if (!note_.empty()) notes.push_back(note_);
    const int height =
        kPadding * 2 + kLineHeight * (2 + static_cast<int>(all.size() + notes.size()) + (question.empty() ? 0 : 1));
    const int left = (640 - kBoxWidth) / 2;
    const int top = std::max(4, (480 - height) / 2);
    darken(target, left, top, kBoxWidth, height);
    frame(target, left, top, kBoxWidth, height);
    const std::string title = "PAUSED";
    text.draw(target, (640 - text.width(title)) / 2, top + kPadding, title, 255, 255, 255);
    int y = top + kPadding + kLineHeight * 2;
    if (!question.empty()) {
        text.draw(target, left + kPadding, y, question, 255, 255, 255);
        y += kLineHeight;
    }
    for (std::size_t i = 0; i < all.size(); ++i, y += kLineHeight) {
        const bool at = i == cursor_;
        const int g = 255, b = at ? 0 : 255;
        if (at) text.draw(target, left + kPadding, y, ">", 255, g, b);
        text.draw(target, left + kPadding + 16, y, label(all[i]), 255, g, b);
        const std::string v = value(all[i], s, view);
        if (!v.empty()) text.draw(target, left + kBoxWidth - kPadding - text.width(v), y, v, 255, g, b);
    }
    for (const std::string& n : notes) {
        text.draw(target, left + kPadding, y, n, 160, 200, 255);
        y += kLineHeight;
    }
}
