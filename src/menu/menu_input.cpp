/*
 * Turns the state of keys and pad into single presses by comparing each pass with the one before.
 * read() updates the held flags as it goes, so a call uses up the presses it reports. The
 * keyboard's results are worked out first and the pad's are then added to them.
 */
#include "menu/menu_input.h"

#include <algorithm>

#include "platform/platform.h"

namespace {
bool fresh(bool now, bool& held) {
    const bool pressed = now && !held;
    held = now;
    return pressed;
}
}  // namespace

MenuInput MenuReader::read() {
    std::array<bool, static_cast<std::size_t>(Key::Count)> pressed{};
    MenuInput in;
    for (std::size_t i = 0; i < pressed.size(); ++i) {
        pressed[i] = fresh(keyPressed(static_cast<Key>(i)), held_[i]);
        if (pressed[i] && !in.key) in.key = static_cast<Key>(i);
    }
    const auto freshKey = [&](Key k) { return pressed[static_cast<std::size_t>(k)]; };
    const KeyBindings keys = boundKeys();
    // Looks in pressed because a second fresh() on the same key would find it held already and
    // return false.
    const auto freshAction = [&](Action a) { return std::any_of(keys[a].begin(), keys[a].end(), freshKey); };
    in.up = freshKey(Key::Up) || freshAction(Action::Up);
    in.down = freshKey(Key::Down) || freshAction(Action::Down);
    in.left = freshKey(Key::Left) || freshAction(Action::Left);
    in.right = freshKey(Key::Right) || freshAction(Action::Right);
    in.choose = freshKey(Key::Return) || freshAction(Action::FireBackward);
    in.close = freshAction(Action::Pause);

    JoystickState joy;
    if (readJoystick(joy)) {
        constexpr uint32_t kLowHalf = 16384, kHighHalf = 49151;
        // fresh() stands left of || so that it runs, and padUp_ follows the stick, even when a key
        // has already set in.up.
        in.up = fresh(joy.y < kLowHalf, padUp_) || in.up;
        in.down = fresh(joy.y > kHighHalf, padDown_) || in.down;
        in.left = fresh(joy.x < kLowHalf, padLeft_) || in.left;
        in.right = fresh(joy.x > kHighHalf, padRight_) || in.right;
        in.choose = fresh((joy.buttons & 1u) != 0, padA_) || in.choose;
        in.back = fresh((joy.buttons & 2u) != 0, padB_);
    }
    if (padStartPressed()) in.close = true;
    if (padBackPressed()) in.close = true;
    return in;
}

void MenuReader::settle() { read(); }
