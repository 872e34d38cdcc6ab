#pragma once
#include <array>
#include <optional>

#include "platform/input/input.h"

// What the player asks of the menu in one pass of the main loop, each a
// fresh press: a key or button held down counts once.
struct MenuInput {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    bool choose = false;     // Return, the fire-backwards keys (Z), the pad's A
    bool back = false;       // the pad's B: one page back
    bool close = false;      // the pause keys (P, Pause), Tab, the pad's Start or Select/Back
    bool escape = false;     // Escape: cancels a prompt, goes back a page, closes the menu
    std::optional<Key> key;  // the first key freshly pressed but Escape, for binding
};

// Reads MenuInput from the installed platform's keyboard and pad. The arrows
// and Return always do their job, whatever is bound to them; another key
// does what its action does in the menu, choosing before closing before
// moving: the fire-backwards keys choose, the pause keys close, the keys of
// the directions move. Escape comes from the window's event, not from here.
// It reads every key, so use it only while the menu is open.
class MenuReader {
public:
    MenuInput read();
    // Takes what is held now as already pressed: the key that opened the
    // menu does not also act in it.
    void settle();

private:
    std::array<bool, static_cast<std::size_t>(Key::Count)> held_{};
    bool padUp_ = false, padDown_ = false, padLeft_ = false, padRight_ = false;
    bool padA_ = false, padB_ = false;
};

// Whether Tab works the menu: it does unless an action has it.
bool tabOpensMenu(const KeyBindings& keys);
