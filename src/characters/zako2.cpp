#include "characters/zako2.h"

Zako2::Zako2(Surface* target, std::string file, std::string key, int w, int h, int px, int py, const Tama* bullet)
    : Enemy(target, std::move(file), std::move(key), w, h, px, py, bullet) {
    stepX = -1.0;
    stepY = 1.0;
}

Zako2::Zako2(const Zako2& source) : Enemy(source) {
    stepX = -1.0;
    stepY = 1.0;
}

void Zako2::Move() {
    const PlayerOffset offset = readPlayer(playerX, playerY);
    playerOffsetX = offset.x;
    playerOffsetY = offset.y;
    if (x < 300.0) entering = false;
    if (entering) {
        x += stepX;
    } else {
        fireTimer = static_cast<int8_t>(fireTimer + 1);
        // Chosen once: it keeps sinking or rising whatever the player does later.
        if (directionPending) {
            movingDown = playerOffsetY > 0;
            directionPending = false;
        }
        y += movingDown ? stepY : -stepY;
        if (fireTimer == 20) {
            fire(playerOffsetY);
            fireTimer = 0;
        }
    }
    if (x < -120.0 || y > 500.0) markDead();
}

void Zako2::fire(int offsetY) const {
    // Down when the player is lower on the screen, else up.
    const double vy = offsetY > 0 ? 3.0 : -3.0;
    const ShotVelocity fan[] = {{-2.0, vy}, {-6.0, vy}, {6.0, vy}, {2.0, vy}, {0, vy}};
    fireVolley(20, 20, fan);
}
