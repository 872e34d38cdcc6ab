#pragma once
#include "menu/menu_input.h"
#include "platform/input/keys.h"

// One press as the menu reader reports it: U D L R C(hoose) B(ack) P (close)
// Q (Escape); a key for binding: K the W key, E the M key, p P, z Z, u Up.
inline MenuInput press(char what) {
    MenuInput in;
    switch (what) {
        case 'U': in.up = true; break;
        case 'D': in.down = true; break;
        case 'L': in.left = true; break;
        case 'R': in.right = true; break;
        case 'C': in.choose = true; break;
        case 'B': in.back = true; break;
        case 'P': in.close = true; break;
        case 'Q': in.escape = true; break;
        case 'K': in.key = Key::W; break;
        case 'E': in.key = Key::M; break;
        case 'p': in.key = Key::P; break;
        case 'z': in.key = Key::Z; break;
        case 'u': in.key = Key::Up; break;
        default: break;
    }
    return in;
}
