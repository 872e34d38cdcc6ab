/*
 * Builds small BMP files in memory, byte by byte, writes them to a temporary folder and loads them
 * into a 3 x 2 surface. One parameterized test runs over the pixel layouts and compares the loaded
 * pixels with the colours that went in; the other runs over missing, damaged or unsupported files
 * and checks that loading fails without touching the surface. Both draw on makeBmp, whose picture
 * comes from testPixel; most bad files are a good one with a few bytes changed or cut off.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "platform/video/bmp.h"
#include "support/temp_dir.h"

namespace {

struct Rgb {
    int r, g, b;
};

// The 3 x 2 test picture: pure green, red, blue / white, black, grey.
Rgb testPixel(int x, int y) {
    // The modulo repeats the 3 x 2 block, so a picture of any size keeps these six colours in its
    // top-left corner.
    static const Rgb colours[2][3] = {{{0, 255, 0}, {255, 0, 0}, {0, 0, 255}},
                                      {{255, 255, 255}, {0, 0, 0}, {128, 128, 128}}};
    return colours[y % 2][x % 3];
}

struct Layout {
    const char* name;
    int bpp;
    bool topDown;
    bool bitfields;     // BI_BITFIELDS with the masks below
    // Also used to pack the pixels when bitfields is false. The file then carries no masks, so
    // they have to be the ones a reader assumes by default.
    uint32_t masks[3];  // r, g, b for 16/32-bit files
};

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
// Low half first, and put16 writes the low byte first, which gives the little-endian order BMP
// uses: 54 becomes 36 00 00 00 in hex.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
// Scales each 0-255 channel to the width of its mask, rounding to nearest, and moves it into
// place. With the 5-6-5 masks, grey 128 gives red 16, green 32 and blue 16, packed as 0x8410. Each
// mask needs at least one set bit, or the search for its lowest bit finds no end.
uint32_t packMasked(const Rgb& c, const uint32_t masks[3]) {
    uint32_t v = 0;
    const int channel[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) {
        const uint32_t m = masks[i];
        int shift = 0;
        while (!((m >> shift) & 1)) ++shift;
        const uint32_t max = m >> shift;
        v |= ((channel[i] * max + 127) / 255) << shift;
    }
    return v;
}

// Writes a width x height BMP of the test picture in the given layout.
std::vector<uint8_t> makeBmp(const Layout& l, int width, int height) {
    std::vector<Rgb> palette;
    if (l.bpp <= 8) {
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) palette.push_back(testPixel(x, y));
        // One bit can only tell two entries apart, so the palette shrinks to green and red.
        if (l.bpp == 1) palette = {testPixel(0, 0), testPixel(1, 0)};
    }
    // Must agree with the palette order above: row by row, three to a row, so (1, 1) is entry 4.
    // With one bit the columns alternate between entries 0 and 1, and all rows look alike.
    const auto index = [&](int x, int y) { return l.bpp == 1 ? (x % 2) : (y % 2) * 3 + x % 3; };
    // Rows are padded to a multiple of four bytes: 7 pixels at 24 bits take 21 bytes and are
    // stored in 24.
    const uint32_t stride = ((width * l.bpp + 31) / 32) * 4;
    const uint32_t paletteBytes = static_cast<uint32_t>(palette.size()) * 4;
    const uint32_t extra = l.bitfields ? 12 : 0;
    // File header, info header, masks if there are any, then the palette. The plain 24-bit file
    // has its pixels at 54, the 8-bit one at 78 and the 16-bit one with masks at 66.
    const uint32_t offset = 14 + 40 + extra + paletteBytes;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + stride * height);
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, width);
    // A negative height marks rows stored from the top down; the cast keeps its two's complement
    // bits, so -5 is written as 0xFFFFFFFB.
    put32(out, static_cast<uint32_t>(l.topDown ? -height : height));
    put16(out, 1);
    put16(out, l.bpp);
    // Compression 3 is BI_BITFIELDS and announces the three masks after the header; 0 is
    // uncompressed.
    put32(out, l.bitfields ? 3 : 0);
    put32(out, stride * height);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, static_cast<uint32_t>(palette.size()));
    put32(out, 0);
    if (l.bitfields)
        for (uint32_t m : l.masks) put32(out, m);
    for (const Rgb& c : palette) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    for (int row = 0; row < height; ++row) {
        // A bottom-up file begins with the lowest row: at height 5, row 0 holds y = 4.
        const int y = l.topDown ? row : height - 1 - row;
        std::vector<uint8_t> line(stride, 0);
        for (int x = 0; x < width; ++x) {
            const Rgb c = testPixel(x, y);
            switch (l.bpp) {
                // The leftmost pixel sits in the highest bit, so a 7-pixel row, with entry 1 at x
                // = 1, 3 and 5, is the byte 0x54.
                case 1: line[x / 8] |= index(x, y) << (7 - x % 8); break;
                // The left pixel of each pair takes the high half of the byte: entries 0, 1, 2, 0
                // become 0x01 and 0x20.
                case 4: line[x / 2] |= index(x, y) << (x % 2 ? 0 : 4); break;
                case 8: line[x] = static_cast<uint8_t>(index(x, y)); break;
                case 16: {
                    const uint32_t v = packMasked(c, l.masks);
                    line[2 * x] = v & 0xFF;
                    line[2 * x + 1] = v >> 8;
                    break;
                }
                case 24:
                    line[3 * x] = c.b;
                    line[3 * x + 1] = c.g;
                    line[3 * x + 2] = c.r;
                    break;
                case 32: {
                    const uint32_t v = packMasked(c, l.masks);
                    for (int k = 0; k < 4; ++k) line[4 * x + k] = (v >> (8 * k)) & 0xFF;
                    break;
                }
            }
        }
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

std::string writeFile(const TempDir& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
    return dir.write(name + ".bmp", std::string(bytes.begin(), bytes.end()));
}

class BmpLayouts : public ::testing::TestWithParam<Layout> {};

TEST_P(BmpLayouts, GivesTheTopLeftPixelsInRgb565) {
    const Layout& l = GetParam();
    // The file is larger than the surface: only its top-left corner counts.
    TempDir dir;
    const std::string path = writeFile(dir, l.name, makeBmp(l, 7, 5));
    Surface s(3, 2);
    ASSERT_TRUE(loadBmp(path, s));
    EXPECT_EQ(s.pixel(0, 0), kColorKey) << "pure green must stay the key exactly";
    // The 1-bit file has no blue, white or black, so only its first two pixels are comparable with
    // the full picture.
    const bool onlyTwoColours = l.bpp == 1;
    EXPECT_EQ(s.pixel(1, 0), rgb565(255, 0, 0));
    if (!onlyTwoColours) {
        EXPECT_EQ(s.pixel(2, 0), rgb565(0, 0, 255));
        EXPECT_EQ(s.pixel(0, 1), rgb565(255, 255, 255));
        EXPECT_EQ(s.pixel(1, 1), 0);
    }
}

constexpr uint32_t k565[3] = {0xF800, 0x07E0, 0x001F};
// Five bits for each channel, with the top bit unused.
constexpr uint32_t k555[3] = {0x7C00, 0x03E0, 0x001F};
constexpr uint32_t k888[3] = {0xFF0000, 0x00FF00, 0x0000FF};

// The rgb32 and rgb555 rows leave bitfields off and so test the reader's default masks, while
// their _bitfields partners state the same masks in the file. The name serves both as file name
// and as test name, so it must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Variants, BmpLayouts,
                         ::testing::Values(Layout{"rgb24", 24, false, false, {}},
                                           Layout{"rgb24_top_down", 24, true, false, {}},
                                           Layout{"rgb32", 32, false, false, {k888[0], k888[1], k888[2]}},
                                           Layout{"rgb32_bitfields", 32, false, true, {k888[0], k888[1], k888[2]}},
                                           Layout{"paletted8", 8, false, false, {}},
                                           Layout{"paletted4", 4, true, false, {}},
                                           Layout{"paletted1", 1, false, false, {}},
                                           Layout{"rgb565", 16, false, true, {k565[0], k565[1], k565[2]}},
                                           Layout{"rgb555", 16, false, false, {k555[0], k555[1], k555[2]}},
                                           Layout{"rgb555_bitfields", 16, true, true, {k555[0], k555[1], k555[2]}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadFile {
    const char* name;
    std::function<std::vector<uint8_t>()> bytes;  // empty function: no file at all
};

class BmpBadFiles : public ::testing::TestWithParam<BadFile> {};

TEST_P(BmpBadFiles, LeaveTheSurfaceAsItWas) {
    const BadFile& bad = GetParam();
    TempDir dir;
    const std::string path = bad.bytes ? writeFile(dir, bad.name, bad.bytes()) : dir.file("missing.bmp");
    Surface s(3, 2);
    // None of the picture's colours packs to this value in 5-6-5, so even one pixel written before
    // the failure would show.
    s.fill(0x4321);
    EXPECT_FALSE(loadBmp(path, s));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(s.pixel(x, y), 0x4321);
}

const Layout kPlain{"plain", 24, false, false, {}};

// The cases built on kPlain at 3 x 2 start from a 78-byte file: 54 bytes of headers and two rows
// of 12. That size fits the surface exactly, so the change made to the bytes is the only reason to
// refuse them. The too_small file is well formed but one pixel narrower than the surface.
INSTANTIATE_TEST_SUITE_P(Cases, BmpBadFiles,
                         ::testing::Values(BadFile{"missing", {}},
                                           BadFile{"empty", [] { return std::vector<uint8_t>{}; }},
                                           BadFile{"not_a_bmp", [] { return std::vector<uint8_t>(100, 'x'); }},
                                           BadFile{"truncated_header",
                                                   [] {
                                                       auto b = makeBmp(kPlain, 3, 2);
                                                       // Ends inside the info header, just before the
                                                       // compression field at byte 30.
                                                       b.resize(30);
                                                       return b;
                                                   }},
                                           BadFile{"truncated_pixels",
                                                   [] {
                                                       auto b = makeBmp(kPlain, 3, 2);
                                                       // More than the three padding bytes of the last row,
                                                       // so two bytes of real pixel data are lost as well.
                                                       b.resize(b.size() - 5);
                                                       return b;
                                                   }},
                                           BadFile{"too_small", [] { return makeBmp(kPlain, 2, 2); }},
                                           BadFile{"pixels_past_the_end",
                                                   [] {
                                                       auto b = makeBmp(kPlain, 3, 2);
                                                       // Bytes 10 to 13 hold the pixel offset; it goes from
                                                       // 54 to 0xFFF0, far beyond the 78 bytes there are.
                                                       b[10] = 0xF0;
                                                       b[11] = 0xFF;
                                                       return b;
                                                   }},
                                           BadFile{"zero_width",
                                                   [] {
                                                       auto b = makeBmp(kPlain, 3, 2);
                                                       // The width starts at byte 18 with its low byte; its
                                                       // upper bytes are zero already, so it becomes 0.
                                                       b[18] = b[19] = 0;
                                                       return b;
                                                   }},
                                           BadFile{"bad_bit_count",
                                                   [] {
                                                       auto b = makeBmp(kPlain, 3, 2);
                                                       // The bit count at byte 28 goes from 24 to 7, which
                                                       // is no BMP depth.
                                                       b[28] = 7;
                                                       return b;
                                                   }},
                                           BadFile{"run_length_compressed",
                                                   [] {
                                                       auto b = makeBmp(kPlain, 3, 2);
                                                       // Compression 1 is BI_RLE8; the pixel bytes
                                                       // themselves stay as they were.
                                                       b[30] = 1;
                                                       return b;
                                                   }},
                                           BadFile{"palette_past_the_end",
                                                   [] {
                                                       auto b = makeBmp(Layout{"p8", 8, false, false, {}}, 3, 2);
                                                       // Leaves two of the six palette entries that the
                                                       // header announces, and no pixels.
                                                       b.resize(14 + 40 + 8);
                                                       return b;
                                                   }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
