#pragma once
#include <cstdint>

#include "characters/enemy.h"

// Bounces diagonally inside 200..600 by 0..430, fires one shot every 40
// frames, and after its second turn at the left line flies off to the left.
class Zako6 : public Enemy {
public:
    Zako6(Surface* targetSurface, std::string imageFile, std::string imageKey, int width, int height, int x, int y,
          const Tama* bulletPrototype);
    Zako6(const Zako6& source);

    void Move() override;

    bool movingDown = true;
    bool addStepX = true;  // true: x += stepX (left); false: x -= stepX (right)
    int8_t bounces = 0;
    int maxBounces = 2;
    int8_t fireTimer = 0;

private:
    void fire() const;
};
