#pragma once
#include <cstdint>

#include "characters/character.h"

// One picture of the four-picture explosion; it lives for two frames.
class Exp : public Character {
public:
    Exp(Surface* targetSurface, std::string imageFile, std::string imageKey, int width, int height, int x, int y);
    Exp(const Exp& source);

    void Move() override;
    void Draw() override;

    uint32_t birthTick = 0;
    int startX = 0;
    int startY = 0;
    double velocityX = 0;
    double velocityY = 0;
};
