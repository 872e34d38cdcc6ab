/*
 * Turns up to three texts, a timed note, the replay mark and the key hint, into pieces laid out
 * for a picture 640 pixels wide, and paints them over it. rowsDrawn() and drawOver() both go
 * through pieces(), so the rows reported and the pixels painted follow one layout. drawOver() also
 * records the texts in drawn_, which stale() compares with the present ones.
 */
#include "menu/overlay.h"

#include <algorithm>

namespace {
constexpr uint16_t kBoxColour = 0x0000;

// Clips to the surface on all four sides, so a box partly or wholly outside paints only what falls
// inside.
void box(Surface& s, int left, int top, int width, int height) {
    const int right = std::min(left + width, s.width()), bottom = std::min(top + height, s.height());
    for (int y = std::max(top, 0); y < bottom; ++y) {
        uint16_t* row = s.row(y);
        for (int x = std::max(left, 0); x < right; ++x) row[x] = kBoxColour;
    }
}

std::string firstKey(const KeyList& keys) { return keys.empty() ? "-" : std::string(keyName(keys.front())); }
}  // namespace

void Overlay::note(std::string text, Clock::time_point now) {
    note_ = std::move(text);
    noteEnds_ = now + kNoteTime;
}

void Overlay::setReplayMark(std::string mark) { replayMark_ = std::move(mark); }
void Overlay::setKeyHint(std::string hint) { keyHint_ = std::move(hint); }

const std::string& Overlay::currentNote(Clock::time_point now) {
    if (!note_.empty() && now >= noteEnds_) note_.clear();
    return note_;
}

// The line breaks keep the three texts apart, so the same words moving from the mark to the hint
// still count as a change.
bool Overlay::stale(Clock::time_point now) { return currentNote(now) + '\n' + replayMark_ + '\n' + keyHint_ != drawn_; }

bool Overlay::wantsDrawing() { return !currentNote().empty() || !replayMark_.empty() || !keyHint_.empty(); }

HudText& Overlay::text() {
    if (!text_) text_ = std::make_unique<HudText>();
    return *text_;
}

// The pieces point at the members' own strings: use them before a note, mark or hint is set again.
std::vector<Overlay::Piece> Overlay::pieces() {
    std::vector<Piece> out;
    HudText& t = text();
    constexpr int kPad = 6, kBoxHeight = 24;
    if (!replayMark_.empty()) {
        // Top right: the head-up display's texts end far to the left of it.
        const int w = t.width(replayMark_) + 2 * kPad;
        // The box ends 12 pixels from the right edge: a text 50 wide gives w = 62 and left = 566.
        const int left = 640 - 12 - w;
        out.push_back({{left, 14, w, kBoxHeight}, left + kPad, 16, &replayMark_, {255, 80, 80}});
    }
    if (!currentNote().empty()) {
        const int w = t.width(note_) + 2 * kPad;
        const int left = (640 - w) / 2;
        out.push_back({{left, 420, w, kBoxHeight}, left + kPad, 422, &note_, {255, 255, 255}});
    } else if (!keyHint_.empty()) {
        const int w = t.width(keyHint_);
        out.push_back({{}, (640 - w) / 2, 456, &keyHint_, {200, 200, 200}});
    }
    return out;
}

std::vector<RowBand> Overlay::rowsDrawn() {
    std::vector<RowBand> rows;
    for (const Piece& p : pieces()) {
        if (p.box.w > 0) rows.push_back({p.box.y, p.box.y + p.box.h});
        rows.push_back(text().rows(p.textY, *p.text));
    }
    return rows;
}

void Overlay::drawOver(Surface& picture) {
    drawn_ = currentNote() + '\n' + replayMark_ + '\n' + keyHint_;
    for (const Piece& p : pieces()) {
        if (p.box.w > 0) box(picture, p.box.x, p.box.y, p.box.w, p.box.h);
        text().draw(picture, p.textX, p.textY, *p.text, p.colour[0], p.colour[1], p.colour[2]);
    }
}

std::string keyHintText(const KeyBindings& keys) {
    const bool arrows = keys[Action::Up] == KeyList{Key::Up} && keys[Action::Down] == KeyList{Key::Down} &&
                        keys[Action::Left] == KeyList{Key::Left} && keys[Action::Right] == KeyList{Key::Right};
    const std::string move = arrows ? "arrows"
                                    : firstKey(keys[Action::Up]) + "/" + firstKey(keys[Action::Left]) + "/" +
                                          firstKey(keys[Action::Down]) + "/" + firstKey(keys[Action::Right]);
    // "\xB7" is a middle dot in the text's Latin-1.
    const std::string menu = keys[Action::Pause].empty() ? "Tab" : firstKey(keys[Action::Pause]);
    // The space after each \xB7 also ends the escape, which would otherwise take in hex digits
    // that follow it.
    return firstKey(keys[Action::FireBackward]) + " back \xB7 " + firstKey(keys[Action::FireForward]) +
           " forward \xB7 " + move + " move \xB7 " + menu + " menu \xB7 Esc quit";
}
