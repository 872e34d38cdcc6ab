#pragma once
#include <cstdint>

#include "characters/enemy.h"

// Flies in until past 400, walks five legs of 75 frames (four drawn at random
// when the copy is made, the fifth upwards), then leaves to the left. Fires a
// three-shot burst every 40 frames while it is not below 470.
class Zako5 : public Enemy {
public:
    Zako5(Surface* targetSurface, std::string imageFile, std::string imageKey, int width, int height, int x, int y,
          const Tama* bulletPrototype);
    Zako5(const Zako5& source);

    void Move() override;

    // Moves: 0 left, 1 right, 2 down, 3 up.
    int8_t moves[4] = {0, 0, 0, 0};
    int moveFrames = 0;
    int8_t moveIndex = 0;  // leg 0..5; 5 is the flight off to the left
    int8_t fireTimer = 0;
    bool entering = true;

private:
    void walk(int move);
    void fire() const;
};
