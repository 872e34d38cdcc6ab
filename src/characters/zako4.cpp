/*
 * Right of 640 it slides left and down without turning; from there two counters pace the turns and
 * the shots.
 */
#include "characters/zako4.h"

Zako4::Zako4(Surface* target, std::string file, std::string key, int w, int h, int px, int py, const Tama* bullet)
    : Enemy(target, std::move(file), std::move(key), w, h, px, py, bullet) {
    stepX = -2.0;
    stepY = 2.0;
}

Zako4::Zako4(const Zako4& source) : Enemy(source) {
    stepX = -2.0;
    stepY = 2.0;
}

void Zako4::Move() {
    x += stepX;
    // The counters wait until it is on screen; the zigzag does not.
    if (x < 640.0) {
        turnCounter = static_cast<int8_t>(turnCounter + 1);
        fireTimer = static_cast<int8_t>(fireTimer + 1);
    }
    // The counters are int8_t, so neither limit may go above 127.
    if (turnCounter == 100) {
        turnCounter = 0;
        movingDown = !movingDown;
    }
    y += movingDown ? stepY : -stepY;
    if (fireTimer == 50) {
        fire();
        fireTimer = 0;
        // This only puts the bounds test off by one call, since fireTimer is 0 again.
        return;
    }
    if (x < -100.0 || y < -100.0) markDead();
}

void Zako4::fire() const {
    static constexpr ShotVelocity kFan[] = {{-3, 0}, {-3, 1}, {-3, -1}};
    fireVolley(0, 10, kFan);
}
