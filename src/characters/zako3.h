#pragma once
#include <cstdint>

#include "characters/enemy.h"

// Flies in fast, then runs a four-leg figure of 75 frames a leg, firing a
// five-shot spread at the end of every leg. Takes five hits.
class Zako3 : public Enemy {
public:
    Zako3(Surface* targetSurface, std::string imageFile, std::string imageKey, int width, int height, int x, int y,
          const Tama* bulletPrototype);
    Zako3(const Zako3& source);

    void Move() override;

    int8_t phase = 0;  // leg 0..3
    int phaseTimer = 0;

private:
    void fireSpreadA() const;
    void fireSpreadB() const;
};
