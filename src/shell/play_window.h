#pragma once
#include "menu/overlay.h"
#include "platform/input/input.h"
#include "platform/video/sdl_video.h"
#include "replay/replay_file.h"
#include "replay/replay_player.h"

// The real window as the game's main hands it to the game: it notes whether
// Escape or the window's closing ended the run, and while a replay plays it
// ends the run after the last recorded frame, lets F switch between normal
// speed and a fast forward, P pause it and the period key step it a frame at
// a time while paused, and marks the picture as a replay.
class PlayWindow : public Video {
public:
    static constexpr int kFastForward = 4;

    explicit PlayWindow(SdlVideo& window) : window_(window) {}
    // keys are the window's own, not the ones the game reads; the replay's
    // mark goes on the overlay.
    void watchReplay(const ReplayPlayer& player, ReplayEnd end, InputSource& keys, Overlay& overlay);

    Surface& backBuffer() override { return window_.backBuffer(); }
    void present() override { window_.present(); }
    void awaitFrame() override { window_.awaitFrame(); }
    WindowEvent nextEvent() override;
    void waitForEvents() override { window_.waitForEvents(); }
    void redraw() override { window_.redraw(); }
    bool fullscreen() const override { return window_.fullscreen(); }
    void setFullscreen(bool on) override { window_.setFullscreen(on); }
    void setScaleMode(ScaleMode mode) override { window_.setScaleMode(mode); }
    void setWindowScale(int scale) override { window_.setWindowScale(scale); }
    int largestWindowScale() const override { return window_.largestWindowScale(); }
    void setDecoration(PictureDecoration* decoration) override { window_.setDecoration(decoration); }
    std::string padName() const override { return window_.padName(); }
    std::optional<PixelRect> windowPlace() const override { return window_.windowPlace(); }
    bool holdsFrame() override;

    ReplayEnd end() const { return end_; }
    // The player closed the window (not the replay's own end).
    bool closed() const { return closed_; }
    int speed() const { return speed_; }

private:
    // A press of the key since the last look, once however long it is held.
    bool freshPress(Key key, bool& wasDown);
    void markReplay();

    SdlVideo& window_;
    const ReplayPlayer* player_ = nullptr;
    InputSource* keys_ = nullptr;
    Overlay* overlay_ = nullptr;
    bool fastKeyDown_ = false;
    bool pKeyDown_ = false;
    bool pauseKeyDown_ = false;
    bool stepKeyDown_ = false;
    bool paused_ = false;
    bool stepAsked_ = false;
    int speed_ = 1;
    ReplayEnd end_ = ReplayEnd::Close;
    bool closed_ = false;
    ReplayEnd replayEnd_ = ReplayEnd::Close;
};
