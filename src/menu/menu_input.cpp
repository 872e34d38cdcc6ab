/*
 * Turns the state of keys and joystick into menu commands, reporting a press once however long it
 * is held. The reader remembers what was down at the last read, so it has to be read on every pass
 * of the menu.
 */
#include "menu/menu_input.h"

#include <algorithm>

#include "platform/platform.h"

namespace {
// Held over four reads as down, down, up, down, a key gives true, false, false, true.
bool fresh(bool now, bool& held) {
    const bool pressed = now && !held;
    held = now;
    return pressed;
}

bool holds(const KeyList& keys, Key key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); }
}  // namespace

bool tabOpensMenu(const KeyBindings& keys) {
    return std::none_of(keys.keys.begin(), keys.keys.end(), [](const KeyList& list) { return holds(list, Key::Tab); });
}

MenuInput MenuReader::read() {
    MenuInput in;
    const KeyBindings keys = boundKeys();
    for (std::size_t i = 0; i < held_.size(); ++i) {
        const Key key = static_cast<Key>(i);
        // fresh() runs first so that Escape's held state is kept up too, though Escape gives no
        // command here.
        if (!fresh(keyPressed(key), held_[i]) || key == Key::Escape) continue;
        if (!in.key) in.key = key;
        switch (key) {
            case Key::Up: in.up = true; break;
            case Key::Down: in.down = true; break;
            case Key::Left: in.left = true; break;
            case Key::Right: in.right = true; break;
            case Key::Return: in.choose = true; break;
            default:
                // The fixed keys above win over the bindings, and the first match wins here: a key
                // bound to both FireBackward and Up chooses.
                if (holds(keys[Action::FireBackward], key)) {
                    in.choose = true;
                } else if (holds(keys[Action::Pause], key) || (key == Key::Tab && tabOpensMenu(keys))) {
                    in.close = true;
                } else if (holds(keys[Action::Up], key)) {
                    in.up = true;
                } else if (holds(keys[Action::Down], key)) {
                    in.down = true;
                } else if (holds(keys[Action::Left], key)) {
                    in.left = true;
                } else if (holds(keys[Action::Right], key)) {
                    in.right = true;
                }
                break;
        }
    }

    JoystickState joy;
    if (readJoystick(joy)) {
        constexpr uint32_t kLowHalf = 16384, kHighHalf = 49151;
        // fresh() stands left of the || so that it runs even when a key has already set the
        // command; otherwise the held state would go stale. An axis at exactly 16384 or 49151 does
        // not count as pushed.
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

// The result is dropped on purpose: whatever is down now counts as held and must be released
// before it gives a command.
void MenuReader::settle() { read(); }
