/*
 * Moves an enemy on diagonals while counting frames to its next shot, then sends it straight left
 * once its turns are used up. The copy constructor sets the step sizes.
 */
#include "characters/zako6.h"

Zako6::Zako6(Surface* target, std::string file, std::string key, int w, int h, int px, int py, const Tama* bullet)
    : Enemy(target, std::move(file), std::move(key), w, h, px, py, bullet) {}

Zako6::Zako6(const Zako6& source) : Enemy(source) {
    stepX = -2.0;
    stepY = 2.0;
}

void Zako6::Move() {
    if (bounces >= maxBounces) {
        x += stepX;
        return;
    }
    if (x > 600.0) {
        addStepX = true;
    } else if (x < 200.0) {
        // From 198 the step to the right reaches 200, which is no longer below the line, so one
        // turn counts once.
        bounces = static_cast<int8_t>(bounces + 1);
        addStepX = false;
    }
    if (y < 0) {
        movingDown = true;
    } else if (y > 430.0) {
        movingDown = false;
    }
    x += addStepX ? stepX : -stepX;
    y += movingDown ? stepY : -stepY;
    fireTimer = static_cast<int8_t>(fireTimer + 1);
    if (fireTimer == 40) {
        fire();
        fireTimer = 0;
    }
}

// The shot drifts down and left, then darts off to the left.
void Zako6::fire() const { fireShot(10, 40, -3, 3, ShotPattern::TurnLeft); }
