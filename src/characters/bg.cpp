/*
 * Draws a full-screen window of a wide picture without the colour key, then moves the window on
 * for the next frame.
 */
#include "characters/bg.h"

Bg::Bg(Surface* target, std::string file, std::string key, int w, int h, int, int)
    : Character(target, std::move(file), std::move(key), w, h) {}

void Bg::Draw() {
    blit(truncToInt(x), truncToInt(y), Rect{truncToInt(scroll), 0, truncToInt(scroll + 640), 480}, false);
    // Moved after the blit, so column 0 is drawn first; 1816 is the last offset drawn, as 1824
    // wraps to 0.
    scroll += 8.0;
    // 2462 columns less one screen width.
    if (scroll > 1822.0) scroll = 0;
}
