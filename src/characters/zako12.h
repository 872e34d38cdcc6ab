#pragma once
#include <cstdint>

#include "characters/enemy.h"

// Slides down and to the left, firing one shot every 20 frames; each shot
// turns a sixteenth of a circle from the last.
class Zako12 : public Enemy {
public:
    Zako12(Surface* targetSurface, std::string imageFile, std::string imageKey, int width, int height, int x, int y,
           const Tama* bulletPrototype);
    Zako12(const Zako12& source);

    void Move() override;

    int8_t fireTimer = 0;
    int8_t shotDirection = 0;  // 0..15 into the direction table

private:
    void fire() const;
};
