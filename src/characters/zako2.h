#pragma once
#include <cstdint>

#include "characters/enemy.h"

// Flies in until past 300, then sinks or rises towards where the player was
// at that moment, firing a fan of five every 20 frames towards the player.
class Zako2 : public Enemy {
public:
    Zako2(Surface* targetSurface, std::string imageFile, std::string imageKey, int width, int height, int x, int y,
          const Tama* bulletPrototype);
    Zako2(const Zako2& source);

    void Move() override;

    int playerOffsetX = 0;
    int playerOffsetY = 0;
    int playerX = 0;
    int playerY = 0;
    bool entering = true;
    bool movingDown = true;
    bool directionPending = true;
    int8_t fireTimer = 0;

private:
    void fire(int offsetY) const;
};
