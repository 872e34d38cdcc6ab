#include "characters/tama.h"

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

// TODO(bullets): patterns 1, 4, 6 and 7.
void Tama::Move() {
    stepStraight();
    markDeadIfOffScreen();
}
