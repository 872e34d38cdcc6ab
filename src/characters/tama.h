#pragma once
#include <cstdint>

#include "characters/character.h"

// A shot, the player's or an enemy's: a copy of the bullet prototype with a
// velocity and a motion pattern (0 straight, 1 turn left after 49 frames,
// 4 change velocity after switchFrame frames, 6 bounce twice, 7 aim).
class Tama : public Character {
public:
    Tama(Surface* targetSurface, std::string imageFile, std::string imageKey, int width, int height, int x, int y);
    Tama(const Tama& source);

    void Move() override;

    int aimFrames = 0;
    double aimVelocityX = 0;
    double aimVelocityY = 0;
    int startX = 0;
    int startY = 0;
    double secondVelocityX = 0;
    double secondVelocityY = 0;
    double velocityX = 0;
    double velocityY = 0;
    int frameCount = 0;
    int8_t switchFrame = 0;
    int pattern = 0;

private:
    void stepStraight();
    void markDeadIfOffScreen();
    void bounceOffEdges();
    void aimAtPlayer();
};
