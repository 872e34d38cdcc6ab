#pragma once
#include <cstdint>

#include "characters/enemy.h"

// Flies in, then hunts the player a pixel a frame on each axis and fires one
// shot every 40 frames, aimed through a table of zones.
class Zako15 : public Enemy {
public:
    Zako15(Surface* targetSurface, std::string imageFile, std::string imageKey, int width, int height, int x, int y,
           const Tama* bulletPrototype);
    Zako15(const Zako15& source);

    void Move() override;

    int playerOffsetX = 0;
    int playerOffsetY = 0;
    int playerX = 0;
    int playerY = 0;
    bool entering = true;
    int8_t fireTimer = 0;

    // The velocity of a shot at a player this far from the enemy's corner.
    static ShotVelocity aimAt(PlayerOffset offset);

private:
    void readPlayerOffset();
    void fire();
};
