#include "shell/play_window.h"

void PlayWindow::watchReplay(const ReplayPlayer& player, ReplayEnd end, InputSource& keys) {
    player_ = &player;
    replayEnd_ = end;
    keys_ = &keys;
}

WindowEvent PlayWindow::nextEvent() {
    if (player_ && player_->finished()) {
        // Ends as the recorded run ended, so that the traces end alike.
        end_ = replayEnd_ == ReplayEnd::Escape ? ReplayEnd::Escape : ReplayEnd::Close;
        return end_ == ReplayEnd::Escape ? WindowEvent::EscapePressed : WindowEvent::Close;
    }
    const WindowEvent event = window_.nextEvent();
    if (event == WindowEvent::EscapePressed) end_ = ReplayEnd::Escape;
    if (keys_) {
        // A press switches once, however long F is held.
        const bool down = keys_->keyPressed(Key::F);
        if (down && !fastKeyDown_) {
            speed_ = speed_ == 1 ? kFastForward : 1;
            window_.setSpeed(speed_);
        }
        fastKeyDown_ = down;
    }
    return event;
}
