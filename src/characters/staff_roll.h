#pragma once
#include "characters/character.h"

// The ending: rolls the tall picture up 0.8 pixel a frame until row 1800,
// holds it, and starts the game again on its 3551st frame.
class StaffRoll : public Character {
public:
    StaffRoll(Surface* targetSurface, std::string imageFile, std::string imageKey, int width, int height, int a, int b);

    void Move() override;
    void Draw() override;

    double scroll = 0;
    int musicStarted = 0;
    int frameCount = 0;
};
