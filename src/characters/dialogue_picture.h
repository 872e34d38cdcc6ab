#pragma once
#include "characters/character.h"

// A wide picture that slides in from where it was placed until its left edge
// reaches column 0, then scrolls its window through to the picture's right
// end, one column a frame, and removes itself.
class DialoguePicture : public Character {
public:
    DialoguePicture(Surface* targetSurface, std::string imageFile, std::string imageKey, int width, int height);

    void Draw() override;

    double scroll = 0;
    int scrolling = 0;  // 0 sliding in, 1 scrolling through
};
