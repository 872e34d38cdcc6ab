/*
 * Blinks a fixed picture by counting Draw calls and skipping the drawing for part of each cycle.
 */
#include "characters/push.h"

Push::Push(Surface* target, std::string file, std::string key, int w, int h, int px, int py)
    : Character(target, std::move(file), std::move(key), w, h) {
    x = px;
    y = py;
}

// Every copy starts its blink cycle visible.
Push::Push(const Push& source) : Character(source) {}

void Push::Draw() {
    blinkCounter += 1;
    if (blinkCounter < 60) {
        // Drawn at counts 1 to 59; count 81 resets the cycle and is itself still hidden.
        Character::Draw();
    } else if (blinkCounter > 80) {
        blinkCounter = 0;
    }
}
