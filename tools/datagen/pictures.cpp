#include "pictures.h"

#include "bmp_writer.h"

namespace datagen {

const std::vector<PictureSpec>& pictureCatalogue()
{
    using enum Transparency;
    static const std::vector<PictureSpec> catalogue = {
        {"bg01.bmp", 2462, 480, Opaque, paintBackground},
        {"tama3.bmp", 12, 12, ColourKey, paintShot},
        {"jikiimage.bmp", 100, 53, ColourKey, paintShip},
        {"zako1_changedsize.bmp", 56, 101, ColourKey, paintZako1},
        {"zako2_changedsize.bmp", 135, 56, ColourKey, paintZako2},
        {"zako3_changedsize.bmp", 160, 160, ColourKey, paintZako3},
        {"zako4_changedsize.bmp", 99, 32, ColourKey, paintZako4},
        {"zako5_changedsize.bmp", 48, 88, ColourKey, paintZako5},
        {"zako6_changedsize.bmp", 56, 47, ColourKey, paintZako6},
        {"zako9_changedsize.bmp", 248, 192, ColourKey, paintZako9},
        {"zako10_changedsize.bmp", 56, 56, ColourKey, paintZako10},
        {"zako11_changedsize.bmp", 56, 50, ColourKey, paintZako11},
        {"zako12_changedsize.bmp", 56, 38, ColourKey, paintZako12},
        {"zako13_changedsize.bmp", 294, 230, ColourKey, paintZako13},
        {"zako14_changedsize.bmp", 274, 190, ColourKey, paintZako14},
        {"zako8_changedsize.bmp", 56, 56, ColourKey, paintZako8},
        {"Tobiru1.bmp", 1280, 480, ColourKey, paintZako13Dialogue},
        {"Basutabu.bmp", 1075, 480, ColourKey, paintZako14Dialogue},
        {"OP.bmp", 640, 480, ColourKey, paintTitle},
        {"staffroll.bmp", 640, 2400, Opaque, paintStaffRoll},
        {"push.bmp", 304, 27, ColourKey, paintPrompt},
        {"Exp1.bmp", 80, 80, ColourKey, paintExplosion1},
        {"Exp2.bmp", 80, 80, ColourKey, paintExplosion2},
        {"Exp3.bmp", 80, 80, ColourKey, paintExplosion3},
        {"Exp4.bmp", 80, 80, ColourKey, paintExplosion4},
    };
    return catalogue;
}

void writePicture(const PictureSpec& picture, const std::string& directory)
{
    Canvas canvas(picture.width, picture.height);
    picture.paint(canvas);
    writeBmp(directory + "/" + picture.file, picture.width, picture.height, toRgb24(canvas, picture.transparency));
}

}  // namespace datagen
