#pragma once
#include "characters/dialogue_picture.h"

// The dialogue picture beside the stage-3 boss in the title demonstration.
class TobiSeri : public DialoguePicture {
public:
    TobiSeri(Surface* targetSurface, std::string imageFile, std::string imageKey, int width, int height, int a, int b);
};
