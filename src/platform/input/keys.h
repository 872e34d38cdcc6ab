#pragma once
#include <optional>
#include <string>
#include <string_view>

// The keys a player can name in the settings file, with the names used there.
// The third column is the SDL scancode the key comes from (only the SDL side
// reads it); Return also comes from keypad Enter, Shift and Ctrl from either side.
// clang-format off
#define ORQ_KEYS(KEY)                                                                                   \
    KEY(Escape, "Escape", ESCAPE) KEY(Up, "Up", UP) KEY(Down, "Down", DOWN) KEY(Left, "Left", LEFT)            \
    KEY(Right, "Right", RIGHT) KEY(Space, "Space", SPACE) KEY(Return, "Return", RETURN)                     \
    KEY(Shift, "Shift", LSHIFT) KEY(Ctrl, "Ctrl", LCTRL) KEY(Tab, "Tab", TAB) KEY(Backspace, "Backspace", BACKSPACE) \
    KEY(Insert, "Insert", INSERT) KEY(Delete, "Delete", DELETE) KEY(Home, "Home", HOME) KEY(End, "End", END)   \
    KEY(PageUp, "PageUp", PAGEUP) KEY(PageDown, "PageDown", PAGEDOWN) KEY(Pause, "Pause", PAUSE)             \
    KEY(A, "A", A) KEY(B, "B", B) KEY(C, "C", C) KEY(D, "D", D) KEY(E, "E", E) KEY(F, "F", F) KEY(G, "G", G)        \
    KEY(H, "H", H) KEY(I, "I", I) KEY(J, "J", J) KEY(K, "K", K) KEY(L, "L", L) KEY(M, "M", M) KEY(N, "N", N)       \
    KEY(O, "O", O) KEY(P, "P", P) KEY(Q, "Q", Q) KEY(R, "R", R) KEY(S, "S", S) KEY(T, "T", T) KEY(U, "U", U)        \
    KEY(V, "V", V) KEY(W, "W", W) KEY(X, "X", X) KEY(Y, "Y", Y) KEY(Z, "Z", Z)                                 \
    KEY(Digit0, "0", 0) KEY(Digit1, "1", 1) KEY(Digit2, "2", 2) KEY(Digit3, "3", 3) KEY(Digit4, "4", 4)         \
    KEY(Digit5, "5", 5) KEY(Digit6, "6", 6) KEY(Digit7, "7", 7) KEY(Digit8, "8", 8) KEY(Digit9, "9", 9)         \
    KEY(Minus, "Minus", MINUS) KEY(Equals, "Equals", EQUALS) KEY(LeftBracket, "LeftBracket", LEFTBRACKET)   \
    KEY(RightBracket, "RightBracket", RIGHTBRACKET) KEY(Semicolon, "Semicolon", SEMICOLON)                \
    KEY(Apostrophe, "Apostrophe", APOSTROPHE) KEY(Comma, "Comma", COMMA) KEY(Period, "Period", PERIOD)      \
    KEY(Slash, "Slash", SLASH) KEY(Backslash, "Backslash", BACKSLASH) KEY(Grave, "Grave", GRAVE)            \
    KEY(F1, "F1", F1) KEY(F2, "F2", F2) KEY(F3, "F3", F3) KEY(F4, "F4", F4) KEY(F5, "F5", F5) KEY(F6, "F6", F6)   \
    KEY(F7, "F7", F7) KEY(F8, "F8", F8) KEY(F9, "F9", F9) KEY(F10, "F10", F10) KEY(F11, "F11", F11)             \
    KEY(F12, "F12", F12) KEY(Keypad0, "Keypad0", KP_0) KEY(Keypad1, "Keypad1", KP_1)                        \
    KEY(Keypad2, "Keypad2", KP_2) KEY(Keypad3, "Keypad3", KP_3) KEY(Keypad4, "Keypad4", KP_4)               \
    KEY(Keypad5, "Keypad5", KP_5) KEY(Keypad6, "Keypad6", KP_6) KEY(Keypad7, "Keypad7", KP_7)               \
    KEY(Keypad8, "Keypad8", KP_8) KEY(Keypad9, "Keypad9", KP_9) KEY(KeypadPlus, "KeypadPlus", KP_PLUS)      \
    KEY(KeypadMinus, "KeypadMinus", KP_MINUS)
// clang-format on

#define ORQ_KEY_ENUM(name, text, scancode) name,
enum class Key { ORQ_KEYS(ORQ_KEY_ENUM) Count };
#undef ORQ_KEY_ENUM

// "Z", "PageUp", "Keypad4"...
std::string_view keyName(Key key);
// Any letter case; nullopt for a name that is not in the list.
std::optional<Key> keyFromName(std::string_view name);

// The keys the game keeps for itself whatever the bindings: Escape quits, M
// mutes, Minus, Equals and the brackets (and the keypad's minus and plus) set
// the volumes. The window acts on them itself, so no action may take them.
constexpr Key kReservedKeys[] = {Key::Escape,       Key::M,           Key::Minus,     Key::Equals, Key::LeftBracket,
                                 Key::RightBracket, Key::KeypadMinus, Key::KeypadPlus};
constexpr bool reservedKey(Key key) {
    for (Key k : kReservedKeys)
        if (k == key) return true;
    return false;
}
