#include "shell/play_window.h"

void PlayWindow::watchReplay(const ReplayPlayer& player, InputSource& keys) {
    player_ = &player;
    keys_ = &keys;
}

WindowEvent PlayWindow::nextEvent() {
    if (player_ && player_->finished()) return WindowEvent::Close;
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
