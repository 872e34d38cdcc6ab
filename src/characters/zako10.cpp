/*
 * An enemy whose Move samples the player's offset each frame but uses it only in the frame that
 * clears entering; after that the stored movingUp steers it and fireCounter paces the shots.
 */
#include "characters/zako10.h"

Zako10::Zako10(Surface* target, std::string file, std::string key, int w, int h, int px, int py, const Tama* bullet)
    : Enemy(target, std::move(file), std::move(key), w, h, px, py, bullet) {
    stepX = -1.0;
    stepY = 1.0;
}

Zako10::Zako10(const Zako10& source) : Enemy(source) {
    stepX = -1.0;
    stepY = 1.0;
}

void Zako10::Move() {
    x += stepX;
    playerOffsetY = readPlayer(playerX, playerY).y;
    // The direction is chosen once; a player level with it sends it down.
    if (x < 500.0 && entering) {
        movingUp = playerOffsetY < 0;
        entering = false;
    }
    if (!entering) {
        y += movingUp ? -stepY : stepY;
        // Counting begins in the frame that ends the entry, so the first pair leaves in the 40th
        // frame from there.
        if (++fireCounter == 40) {
            fire();
            fireCounter = 0;
        }
    }
    if (x < -100.0 || y < -100.0) markDead();
}

void Zako10::fire() const {
    static constexpr ShotVelocity kDownAndUp[] = {{0, 2.0}, {0, -2.0}};
    fireVolley(0, 0, kDownAndUp);
}
