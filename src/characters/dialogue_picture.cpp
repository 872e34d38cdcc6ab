/*
 * Draw both shows the picture and advances it, so the pace follows the number of Draw calls. It
 * slides x down to 0 first, then leaves x alone and moves the source window.
 */
#include "characters/dialogue_picture.h"

#include <algorithm>

DialoguePicture::DialoguePicture(Surface* target, std::string file, std::string key, int w, int h)
    : Character(target, std::move(file), std::move(key), w, h) {}

void DialoguePicture::Draw() {
    Rect source{0, 0, 0, 480};
    if (scrolling == 0) {
        // The window is one column narrower than the gap it is drawn into.
        const double p = x;
        // At x = 600 the source is 40 columns wide, and it is drawn at 599.
        source.right = truncToInt(640 - p);
        x = p - 1;
        if (x <= 0) {
            x = 0;
            scrolling = 1;
        }
    } else {
        source.left = truncToInt(scroll);
        source.right = std::min(truncToInt(scroll + 640), width);
        scroll += 1.0;
    }
    // scroll has already moved on, so the frame whose window would be empty (left equal to width)
    // ends here without a blit.
    if (scroll > width) {
        markDead();
        return;
    }
    blit(truncToInt(x), truncToInt(y), source, true);
}
