/*
 * Pairs each picture with its transparency mode and paint function, and turns one such entry into
 * a BMP file. The catalogue is plain data; writing an entry looks up its file name and size,
 * paints a fresh canvas and converts that to RGB.
 */
#include "pictures.h"

#include "bmp_writer.h"

namespace datagen {

const std::vector<PictureSpec>& pictureCatalogue() {
    using enum Transparency;
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const std::vector<PictureSpec> catalogue = {
        {Picture::Bg01, Opaque, paintBackground},
        {Picture::Tama3, ColourKey, paintShot},
        {Picture::JikiImage, ColourKey, paintShip},
        {Picture::Zako1, ColourKey, paintZako1},
        {Picture::Zako2, ColourKey, paintZako2},
        {Picture::Zako3, ColourKey, paintZako3},
        {Picture::Zako4, ColourKey, paintZako4},
        {Picture::Zako5, ColourKey, paintZako5},
        {Picture::Zako6, ColourKey, paintZako6},
        {Picture::Zako9, ColourKey, paintZako9},
        {Picture::Zako10, ColourKey, paintZako10},
        {Picture::Zako11, ColourKey, paintZako11},
        {Picture::Zako12, ColourKey, paintZako12},
        {Picture::Zako13, ColourKey, paintZako13},
        {Picture::Zako14, ColourKey, paintZako14},
        {Picture::Zako8, ColourKey, paintZako8},
        {Picture::Tobiru1, ColourKey, paintZako13Dialogue},
        {Picture::Basutabu, ColourKey, paintZako14Dialogue},
        {Picture::Op, ColourKey, paintTitle},
        {Picture::StaffRoll, Opaque, paintStaffRoll},
        {Picture::Push, ColourKey, paintPrompt},
        {Picture::Exp1, ColourKey, paintExplosion1},
        {Picture::Exp2, ColourKey, paintExplosion2},
        {Picture::Exp3, ColourKey, paintExplosion3},
        {Picture::Exp4, ColourKey, paintExplosion4},
    };
    return catalogue;
}

void writePicture(const PictureSpec& picture, const std::string& directory) {
    const DataFile& file = picture.file();
    // The canvas takes the manifest's size, so a paint function that uses fixed coordinates has to
    // agree with that entry.
    Canvas canvas(file.width, file.height);
    picture.paint(canvas);
    // Transparency is settled only here, after painting; the paint functions work with ordinary
    // alpha.
    writeBmp(directory + "/" + file.name, file.width, file.height, toRgb24(canvas, picture.transparency));
}

}  // namespace datagen
