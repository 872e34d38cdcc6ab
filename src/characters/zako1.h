#pragma once
#include "characters/enemy.h"

// Flies in from the right, stops left of 500 and bobs between the top edge and
// 430, firing a pair whenever its height is exactly one of a few values.
class Zako1 : public Enemy {
public:
    Zako1(Surface* targetSurface, std::string imageFile, std::string imageKey, int width, int height, int x, int y,
          const Tama* bulletPrototype);
    Zako1(const Zako1& source);

    void Move() override;

    bool movingDown = true;
    bool entering = true;
    int fireCounter = 0;

private:
    bool dueToFire();
    void fire() const;
};
