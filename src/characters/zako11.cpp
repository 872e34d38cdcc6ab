/*
 * Move tests x for a shot before moving, then danceCounter decides whether the frame is a dance
 * step or plain leftward flight.
 */
#include "characters/zako11.h"

Zako11::Zako11(Surface* target, std::string file, std::string key, int w, int h, int px, int py, const Tama* bullet)
    : Enemy(target, std::move(file), std::move(key), w, h, px, py, bullet) {
    stepX = -2.0;
    stepY = 2.0;
}

Zako11::Zako11(const Zako11& source) : Enemy(source) {
    stepX = -2.0;
    stepY = 2.0;
}

void Zako11::Move() {
    // Exact: an enemy on odd columns never meets these lines.
    for (double line : {300.0, 200.0, 100.0, 10.0, 400.0}) {
        if (x == line) {
            fire();
            break;
        }
    }
    if (x <= 300.0 && danceCounter < 400) {
        const int n = ++danceCounter;
        if (n % 100 == 0) addStepX = !addStepX;
        // Height nets to zero over the dance: 199 steps down, 200 up, one down.
        if (n % 200 == 0) addStepY = !addStepY;
        x += addStepX ? stepX : -stepX;
        y += addStepY ? stepY : -stepY;
        return;
    }
    // Mid-dance frames right of 300 also land here uncounted: a dance begun at 300 reaches 302 on
    // step 199, and this pulls it back.
    x += stepX;
}

void Zako11::fire() const {
    static constexpr ShotVelocity kLeftAndRight[] = {{-3.0, 0}, {3.0, 0}};
    fireVolley(0, 40, kLeftAndRight);
}
