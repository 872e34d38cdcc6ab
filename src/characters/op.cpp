/*
 * Starts the title track once, then counts frames until the picture marks itself dead.
 */
#include "characters/op.h"

Op::Op(Surface* target, std::string file, std::string key, int w, int h, int, int)
    : Character(target, std::move(file), std::move(key), w, h) {}

void Op::Move() {
    startTrackOnce(musicStarted, trackFile(Track::BraveHeart));
    tickCounter += 6;
    // Steps of 6 first exceed 40 at 42, on the seventh call.
    if (tickCounter > 40) {
        lifeCounter += 1;
        if (lifeCounter > 150) markDead();
        tickCounter = 0;
    }
}
