#include "shell/play_window.h"

#include "menu/overlay.h"

void PlayWindow::watchReplay(const ReplayPlayer& player, ReplayEnd end, InputSource& keys, Overlay& overlay) {
    player_ = &player;
    overlay_ = &overlay;
    replayEnd_ = end;
    keys_ = &keys;
}

bool PlayWindow::freshPress(Key key, bool& wasDown) {
    const bool down = keys_->keyPressed(key);
    const bool fresh = down && !wasDown;
    wasDown = down;
    return fresh;
}

void PlayWindow::markReplay() {
    std::string mark = "REPLAY";
    // "\xD7" is the multiplication sign in the text's Latin-1.
    if (speed_ != 1) mark += " \xD7" + std::to_string(speed_);
    if (paused_) mark += " paused (. steps)";
    overlay_->setReplayMark(mark);
}

bool PlayWindow::holdsFrame() {
    if (!player_ || !paused_) return false;
    if (stepAsked_) {
        stepAsked_ = false;
        return false;
    }
    return true;
}

WindowEvent PlayWindow::nextEvent() {
    if (player_ && player_->finished()) {
        // Ends as the recorded run ended, so that the traces end alike.
        end_ = replayEnd_ == ReplayEnd::Escape ? ReplayEnd::Escape : ReplayEnd::Close;
        return end_ == ReplayEnd::Escape ? WindowEvent::EscapePressed : WindowEvent::Close;
    }
    const WindowEvent event = window_.nextEvent();
    if (event == WindowEvent::EscapePressed) end_ = ReplayEnd::Escape;
    if (event == WindowEvent::Close) closed_ = true;
    if (keys_) {
        const bool wasPaused = paused_;
        const int wasSpeed = speed_;
        if (freshPress(Key::F, fastKeyDown_)) speed_ = speed_ == 1 ? kFastForward : 1;
        const bool p = freshPress(Key::P, pKeyDown_);
        const bool pause = freshPress(Key::Pause, pauseKeyDown_);
        if (p || pause) paused_ = !paused_;
        if (freshPress(Key::Period, stepKeyDown_) && paused_) stepAsked_ = true;
        // Each step is shown, however fast the replay runs otherwise.
        window_.setSpeed(paused_ ? 1 : speed_);
        markReplay();
        // A picture standing still shows what changed at once.
        if (paused_ && (!wasPaused || wasSpeed != speed_)) window_.redraw();
    }
    return event;
}
