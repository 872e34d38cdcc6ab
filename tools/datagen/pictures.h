// Every picture the game loads (its file name and size come from the game's data
// manifest), whether it is drawn with the colour key, and the function that paints it.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"
#include "data/manifest.h"

namespace datagen {

class Painter;

struct PictureSpec {
    Picture picture;
    Transparency transparency;
    void (*paint)(Canvas&);

    const DataFile& file() const { return pictureFile(picture); }
};

const std::vector<PictureSpec>& pictureCatalogue();
void writePicture(const PictureSpec& picture, const std::string& directory);

// Sprites, each painted at the picture's own size.
void paintShip(Canvas& canvas);
// The ship alone, at any scale: the desktop icon paints it too.
void drawShip(Painter& painter);
void paintShot(Canvas& canvas);
void paintExplosion1(Canvas& canvas);
void paintExplosion2(Canvas& canvas);
void paintExplosion3(Canvas& canvas);
void paintExplosion4(Canvas& canvas);
void paintZako1(Canvas& canvas);
void paintZako2(Canvas& canvas);
void paintZako3(Canvas& canvas);
void paintZako4(Canvas& canvas);
void paintZako5(Canvas& canvas);
void paintZako6(Canvas& canvas);
void paintZako8(Canvas& canvas);
void paintZako10(Canvas& canvas);
void paintZako11(Canvas& canvas);
void paintZako12(Canvas& canvas);

// The bosses draw through a painter so the dialogue portraits can reuse them at any scale.
void drawZako9(Painter& painter);
void drawZako13(Painter& painter);
void drawZako14(Painter& painter);
void paintZako9(Canvas& canvas);
void paintZako13(Canvas& canvas);
void paintZako14(Canvas& canvas);

// Scenery and picture screens.
void paintBackground(Canvas& canvas);
void paintTitle(Canvas& canvas);
void paintPrompt(Canvas& canvas);
void paintZako14Dialogue(Canvas& canvas);
void paintZako13Dialogue(Canvas& canvas);
void paintStaffRoll(Canvas& canvas);

}  // namespace datagen
