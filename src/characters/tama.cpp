#include "characters/tama.h"

#include <climits>
#include <cmath>

Tama::Tama(Surface* target, std::string file, std::string key, int w, int h, int px, int py)
    : Character(target, std::move(file), std::move(key), w, h), startX(px), startY(py) {
    x = px;
    y = py;
    contactDamage = 1;
}

Tama::Tama(const Tama& source) : Character(source) { contactDamage = 1; }

void Tama::stepStraight() {
    x += velocityX;
    y += velocityY;
}

void Tama::markDeadIfOffScreen() {
    if (x + width < 0 || x - width > 640 || y + height < 0 || y - height > 480) markDead();
}

// At most two bounces in a shot's life, counting every edge.
void Tama::bounceOffEdges() {
    if (x <= 1.0 && frameCount < 2) {
        velocityX = -velocityX;
        frameCount += 1;
    }
    if (x >= 630.0 && frameCount < 2) {
        velocityX = -velocityX;
        frameCount += 1;
    }
    if (y <= 1.0 && frameCount < 2) {
        velocityY = -velocityY;
        frameCount += 1;
    }
    if (y >= 479.0 && frameCount < 2) {
        velocityY = -velocityY;
        frameCount += 1;
    }
}

// Four pixels a frame toward the player's top-left corner, measured as
// |step x| + |step y|, not along the straight line.
void Tama::aimAtPlayer() {
    constexpr double speed = 4.0;
    constexpr int noPlayer = INT_MIN;
    int px = noPlayer;
    int py = noPlayer;
    getPlayerPosition(&px, &py, 0);
    if (px == noPlayer || py == noPlayer) {
        // Nobody to aim at (the title has no ship): fly straight left.
        aimVelocityX = -speed;
        aimVelocityY = 0;
        return;
    }
    const double dx = px - x;
    const double dy = py - y;
    if (dx == 0) {
        // Straight above or below; the slope below would divide by zero.
        aimVelocityX = 0;
        aimVelocityY = dy < 0 ? -speed : speed;
        return;
    }
    const double s = dy / dx;
    const double k = s > 0 ? s + 1 : s - 1;
    double ux = std::fabs(1 / k);
    double uy = std::fabs(s / k);
    if (dx <= 0) ux = -ux;
    if (dy < 0) uy = -uy;
    aimVelocityX = speed * ux;
    aimVelocityY = speed * uy;
}

void Tama::Move() {
    switch (pattern) {
        case ShotPattern::TurnLeft:
            frameCount += 1;
            if (frameCount < 50) {
                stepStraight();
            } else {
                x -= 10;
            }
            break;
        case ShotPattern::TwoStage:
            // Never removed off screen: the shot lives until the scene is emptied.
            if (frameCount == switchFrame) {
                x += secondVelocityX;
                y += secondVelocityY;
            } else {
                stepStraight();
                frameCount += 1;
            }
            return;
        case ShotPattern::Bouncing:
            bounceOffEdges();
            stepStraight();
            break;
        case ShotPattern::Aimed:
            if (aimFrames < 50) {
                aimAtPlayer();
                aimFrames += 1;
            }
            x += aimVelocityX;
            y += aimVelocityY;
            break;
        case ShotPattern::Straight:
        default: stepStraight(); break;
    }
    markDeadIfOffScreen();
}
