#pragma once
#include "characters/character.h"

// The title picture: starts the title music on its first frame and removes
// itself after 151 rounds of its 7-frame counter (1057 frames).
class Op : public Character {
public:
    Op(Surface* targetSurface, std::string imageFile, std::string imageKey, int width, int height, int a, int b);

    void Move() override;

    int tickCounter = 0;
    int lifeCounter = 0;
    int musicStarted = 0;
};
