/*
 * Checks the table of character kinds against the picture files on disk and against the prototypes
 * built from it. The first test reads only BMP headers; the second builds a catalogue and makes a
 * copy of each prototype through its kind's own copy function, so a row wired to the wrong type or
 * picture shows up.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "characters/exp.h"
#include "scenes/catalogue.h"

namespace {

// The width and height in a BMP file's header, or {-1, -1}.
std::pair<int, int> bmpSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[26] = {};
    // 26 bytes reach just past the height field at 22. A missing, short or foreign file yields -1,
    // which then fails the size comparison.
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) || header[0] != 'B' || header[1] != 'M')
        return {-1, -1};
    const auto le32 = [&](int at) {
        // The top byte is widened to unsigned before the shift, as it may carry the sign bit.
        return static_cast<int32_t>(header[at] | header[at + 1] << 8 | header[at + 2] << 16 |
                                    static_cast<uint32_t>(header[at + 3]) << 24);
    };
    // The height is negative in files stored top row first.
    return {le32(18), std::abs(le32(22))};
}

TEST(KindRegistry, EveryKindsPictureIsADataFileOfItsSize) {
    for (const KindInfo& k : kKinds) {
        const auto [width, height] = bmpSize(std::string(ORQ_DATA_DIR) + "/" + k.imageFile);
        EXPECT_EQ(width, k.width) << k.imageFile;
        EXPECT_EQ(height, k.height) << k.imageFile;
    }
}

TEST(KindRegistry, EveryPrototypeCopiesAsItsOwnKindAndSharesItsPicture) {
    Surface back(640, 480);
    const Catalogue catalogue = BuildCatalogue(&back);
    for (const KindInfo& k : kKinds) {
        const Character& prototype = catalogue[k.kind];
        EXPECT_EQ(prototype.imageFile, k.imageFile);
        EXPECT_EQ(prototype.imageKey, k.imageKey);
        EXPECT_EQ(prototype.width, k.width);
        EXPECT_EQ(prototype.height, k.height);
        EXPECT_EQ(prototype.targetSurface, &back);
        // The prototype holds its picture itself; only the copy below reports a shared one.
        EXPECT_FALSE(prototype.sharesImage()) << k.imageFile;
        EXPECT_EQ(kindName(prototype), k.name);
        EXPECT_NE(kindName(prototype), "") << k.imageFile;
        const auto copy = k.copy(prototype);
        EXPECT_EQ(kindName(*copy), kindName(prototype));
        EXPECT_EQ(copy->imageSurface, prototype.imageSurface) << kindName(prototype);
        EXPECT_TRUE(copy->sharesImage()) << kindName(prototype);
    }
    const auto explosions = catalogue.explosions();
    // Positions count from 0 but file names from 1, so explosion 0 uses Exp1.bmp.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(explosions[i]->imageFile, "Exp" + std::to_string(i + 1) + ".bmp");
}

}  // namespace
