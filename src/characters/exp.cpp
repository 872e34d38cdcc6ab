/*
 * Moves and draws an explosion picture until it passes the right edge or its short lifetime ends.
 */
#include "characters/exp.h"

#include "platform/system/clock.h"

Exp::Exp(Surface* target, std::string file, std::string key, int w, int h, int px, int py)
    : Character(target, std::move(file), std::move(key), w, h), startX(px), startY(py) {
    x = px;
    y = py;
}

// Lifetime counts from the copy, not from the prototype's construction.
Exp::Exp(const Exp& source) : Character(source), birthTick(tickCount()) {}

void Exp::Move() {
    x += velocityX;
    y += velocityY;
    if (x > 640 - width) markDead();
}

void Exp::Draw() {
    Character::Draw();
    if (tickCount() > birthTick + 10u) markDead();
}
