/*
 * Scrolls a 480-row window down a tall picture, loaded when the track starts, until a frame count
 * restarts the game.
 */
#include "characters/staff_roll.h"

StaffRoll::StaffRoll(Surface* target, std::string file, std::string key, int w, int h, int, int)
    : Character(target, std::move(file), std::move(key), w, h) {}

void StaffRoll::Move() {
    if (startTrackOnce(musicStarted, trackFile(Track::HomeAgain))) loadImage();
}

void StaffRoll::Draw() {
    blit(truncToInt(x), truncToInt(y), Rect{0, truncToInt(scroll), 640, truncToInt(scroll + 480)}, false);
    // Reaches 1800 after about 2250 frames, then holds for roughly 1300 more.
    if (scroll < 1800.0) scroll += 0.8;
    frameCount += 1;
    if (frameCount > 3550) {
        // restartGame empties every scene, this object included: return at once.
        restartGame();
        return;
    }
}
