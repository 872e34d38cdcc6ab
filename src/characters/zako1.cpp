#include "characters/zako1.h"

Zako1::Zako1(Surface* target, std::string file, std::string key, int w, int h, int px, int py, const Tama* bullet)
    : Enemy(target, std::move(file), std::move(key), w, h, px, py, bullet) {
    stepX = -1.0;
    stepY = 1.0;
}

Zako1::Zako1(const Zako1& source) : Enemy(source) {
    stepX = -1.0;
    stepY = 2.0;
}

// Exact comparisons: only whole heights can ever match, and they do so at
// counter values that depend on the height, which spreads the pairs out.
bool Zako1::dueToFire() {
    if (y == 300.0) return true;
    const int n = ++fireCounter;
    for (int factor : {50, 20, 30, 4, 35}) {
        if (y == factor * n) return true;
    }
    if (n > 40) fireCounter = 0;
    return false;
}

void Zako1::Move() {
    if (dueToFire()) fire();
    if (x < 500.0) entering = false;
    if (entering) {
        x += stepX;
        return;
    }
    if (y < 0) {
        movingDown = true;
    } else if (y > 430.0) {
        movingDown = false;
    }
    y += movingDown ? stepY : -stepY;
}

void Zako1::fire() const {
    static constexpr ShotVelocity kPair[] = {{-3.0, -1.0}, {-3.0, 0}};
    fireVolley(-6, 15, kPair);
}
