#pragma once
#include "characters/enemy.h"

// Flies in from the right; from 300 on it dances a 400-frame figure of four
// diagonal legs, then leaves to the left. Fires a horizontal pair whenever its
// x is exactly 400, 300, 200, 100 or 10.
class Zako11 : public Enemy {
public:
    Zako11(Surface* targetSurface, std::string imageFile, std::string imageKey, int width, int height, int x, int y,
           const Tama* bulletPrototype);
    Zako11(const Zako11& source);

    void Move() override;

    int danceCounter = 0;
    bool addStepX = true;
    bool addStepY = true;

private:
    void fire() const;
};
