#include "characters/zako12.h"

namespace {
// Index k points k sixteenths of a circle from straight down towards the
// right; sines and cosines rounded to two decimals.
constexpr ShotVelocity kDirections[16] = {
    {0, 1},  {0.38, 0.92},   {0.71, 0.71},   {0.92, 0.38},   {1, 0},  {0.92, -0.38}, {0.71, -0.71}, {0.38, -0.92},
    {0, -1}, {-0.38, -0.92}, {-0.71, -0.71}, {-0.92, -0.38}, {-1, 0}, {-0.92, 0.38}, {-0.71, 0.71}, {-0.38, 0.92},
};
constexpr double kShotSpeed = 4.0;
}  // namespace

Zako12::Zako12(Surface* target, std::string file, std::string key, int w, int h, int px, int py, const Tama* bullet)
    : Enemy(target, std::move(file), std::move(key), w, h, px, py, bullet) {
    stepX = -1.0;
    stepY = 1.0;
}

Zako12::Zako12(const Zako12& source) : Enemy(source) {
    stepX = -1.0;
    stepY = 1.0;
}

void Zako12::Move() {
    fireTimer = static_cast<int8_t>(fireTimer + 1);
    if (fireTimer == 20) {
        fire();
        fireTimer = 0;
        // 0, 15, 14, ..., 1, 0: the shots turn clockwise on the screen.
        shotDirection = static_cast<int8_t>((shotDirection + 15) % 16);
    }
    x += stepX;
    y += stepY;
    if (y > 580.0) markDead();
}

void Zako12::fire() const {
    const ShotVelocity& unit = kDirections[shotDirection];
    fireShot(10, 40, kShotSpeed * unit.x, kShotSpeed * unit.y);
}
