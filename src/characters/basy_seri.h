#pragma once
#include "characters/dialogue_picture.h"

// The dialogue picture beside the stage-2 boss in the title demonstration.
class BasySeri : public DialoguePicture {
public:
    BasySeri(Surface* targetSurface, std::string imageFile, std::string imageKey, int width, int height, int a, int b);
};
