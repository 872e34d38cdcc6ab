#pragma once
#include <cstdint>

#include "characters/enemy.h"

// Drifts left; once past 500 it turns diagonally up or down towards where the
// player was and fires a vertical pair every 40 frames.
class Zako10 : public Enemy {
public:
    Zako10(Surface* targetSurface, std::string imageFile, std::string imageKey, int width, int height, int x, int y,
           const Tama* bulletPrototype);
    Zako10(const Zako10& source);

    void Move() override;

    int playerOffsetY = 0;
    int playerX = 0;
    int playerY = 0;
    bool movingUp = true;
    bool entering = true;
    int fireCounter = 0;

private:
    void fire() const;
};
