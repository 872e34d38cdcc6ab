#pragma once
#include "characters/character.h"

// The stage background: a 640 x 480 window that scrolls 8 pixels a frame
// through the wide picture and jumps back to its start.
class Bg : public Character {
public:
    Bg(Surface* targetSurface, std::string imageFile, std::string imageKey, int width, int height, int a, int b);

    void Draw() override;

    double scroll = 0;
};
