#pragma once
#include <cstdint>

#include "characters/character.h"

// How a shot flies. The values are the pattern numbers the firing tables give
// a shot; the numbers between them name no pattern.
enum class ShotPattern {
    Straight = 0,  // at its velocity until it leaves the screen
    TurnLeft = 1,  // at its velocity for 49 frames, then 10 pixels a frame to the left
    TwoStage = 4,  // at its velocity for switchFrame frames, then at the second velocity; never removed
    Bouncing = 6,  // at its velocity, turned back by the screen edges twice at most
    Aimed = 7,     // toward the player, aimed afresh in each of its first 50 frames
};

// A shot, the player's or an enemy's: a copy of the bullet prototype with a
// velocity and a motion pattern.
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
    ShotPattern pattern = ShotPattern::Straight;

private:
    void stepStraight();
    void markDeadIfOffScreen();
    void bounceOffEdges();
    void aimAtPlayer();
};
