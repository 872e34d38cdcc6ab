#pragma once
#include "characters/character.h"

// The blinking "press a button" prompt: shown 59 frames, hidden 22.
class Push : public Character {
public:
    Push(Surface* targetSurface, std::string imageFile, std::string imageKey, int width, int height, int x, int y);
    Push(const Push& source);

    void Draw() override;

    int blinkCounter = 0;
};
