#pragma once
#include <cstdint>

#include "characters/enemy.h"

// Flies left the whole time, zigzagging up and down, and fires a three-shot
// fan every 50 frames on screen.
class Zako4 : public Enemy {
public:
    Zako4(Surface* targetSurface, std::string imageFile, std::string imageKey, int width, int height, int x, int y,
          const Tama* bulletPrototype);
    Zako4(const Zako4& source);

    void Move() override;

    bool movingDown = true;
    int8_t turnCounter = 0;
    int8_t fireTimer = 0;

private:
    void fire() const;
};
