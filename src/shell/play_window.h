#pragma once
#include "platform/input.h"
#include "platform/sdl_video.h"
#include "replay/replay_file.h"
#include "replay/replay_player.h"

// The real window as the game's main hands it to the game: it notes whether
// Escape or the window's closing ended the run, and while a replay plays it
// ends the run after the last recorded frame and lets F switch between
// normal speed and a fast forward.
class PlayWindow : public Video {
public:
    static constexpr int kFastForward = 4;

    explicit PlayWindow(SdlVideo& window) : window_(window) {}
    // keys are the window's own, not the ones the game reads.
    void watchReplay(const ReplayPlayer& player, ReplayEnd end, InputSource& keys);

    Surface& backBuffer() override { return window_.backBuffer(); }
    void present() override { window_.present(); }
    void awaitFrame() override { window_.awaitFrame(); }
    WindowEvent nextEvent() override;
    void waitForEvents() override { window_.waitForEvents(); }
    void redraw() override { window_.redraw(); }
    bool fullscreen() const override { return window_.fullscreen(); }

    ReplayEnd end() const { return end_; }
    int speed() const { return speed_; }

private:
    SdlVideo& window_;
    const ReplayPlayer* player_ = nullptr;
    InputSource* keys_ = nullptr;
    bool fastKeyDown_ = false;
    int speed_ = 1;
    ReplayEnd end_ = ReplayEnd::Close;
    ReplayEnd replayEnd_ = ReplayEnd::Close;
};
