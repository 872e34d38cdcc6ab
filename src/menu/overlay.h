#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/text/hud_text.h"
#include "platform/video/video.h"

// What the window shows over the game's picture, never in it: a short note
// for a second and a half after a key changes something ("Music 60 %"),
// the mark of a replay being watched, and the title's line of keys. All of
// it stays clear of the head-up display's texts at the top left.
class Overlay : public PictureDecoration {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kNoteTime{1500};

    void note(std::string text, Clock::time_point now = Clock::now());
    // "" for none.
    void setReplayMark(std::string mark);
    // "" for none.
    void setKeyHint(std::string hint);

    // Whether what would be drawn differs from what was drawn last (a note
    // came or went): a picture standing still must be shown again.
    bool stale(Clock::time_point now = Clock::now());
    const std::string& currentNote(Clock::time_point now = Clock::now());

    bool wantsDrawing() override;
    std::vector<RowBand> rowsDrawn() override;
    void drawOver(Surface& picture) override;

private:
    // One thing drawn: a black box (none when its width is 0), then a text.
    struct Piece {
        PixelRect box;
        int textX = 0;
        int textY = 0;
        const std::string* text = nullptr;
        int colour[3] = {0, 0, 0};
    };
    // What is to be drawn just now, in order.
    std::vector<Piece> pieces();
    HudText& text();

    std::unique_ptr<HudText> text_;  // made on the first drawing: the runner never draws
    std::string note_;
    Clock::time_point noteEnds_{};
    std::string replayMark_;
    std::string keyHint_;
    std::string drawn_;  // everything drawn last time, to tell when it changes
};

// The title's line of keys for these bindings, e.g.
// "Z back · X forward · arrows move · P menu · Esc quit".
std::string keyHintText(const KeyBindings& keys);
