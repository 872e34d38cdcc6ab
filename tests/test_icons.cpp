// The desktop icons the generator paints: real PNG files of their sizes, with
// the ship opaque in the middle and the corners clear.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t be32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

struct Png {
    uint32_t width = 0, height = 0;
    int depth = 0, colourType = 0;
    Bytes pixels;  // inflated rows, each led by its filter byte
};

// Walks the chunks, checking every CRC; fails the test on anything malformed.
Png readPng(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const Bytes b(std::istreambuf_iterator<char>(file), {});
    Png png;
    const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_TRUE(b.size() > 8 && Bytes(b.begin(), b.begin() + 8) == signature) << path;
    Bytes packed;
    bool ended = false;
    for (size_t at = 8; at + 12 <= b.size() && !ended;) {
        const uint32_t length = be32(b, at);
        if (at + 12 + length > b.size()) break;
        const std::string type(b.begin() + long(at + 4), b.begin() + long(at + 8));
        EXPECT_EQ(crc32(0, &b[at + 4], uInt(length + 4)), be32(b, at + 8 + length)) << type;
        const uint8_t* body = &b[at + 8];
        if (type == "IHDR") {
            png.width = be32(b, at + 8);
            png.height = be32(b, at + 12);
            png.depth = body[8];
            png.colourType = body[9];
        } else if (type == "IDAT") {
            packed.insert(packed.end(), body, body + length);
        }
        ended = type == "IEND";
        at += 12 + length;
    }
    EXPECT_TRUE(ended) << path << ": no IEND";
    uLongf size = uLongf(png.width) * 4 * png.height + png.height;
    png.pixels.resize(size);
    EXPECT_EQ(uncompress(png.pixels.data(), &size, packed.data(), uLong(packed.size())), Z_OK);
    EXPECT_EQ(size, png.pixels.size());
    return png;
}

// The alpha of pixel (x, y) of unfiltered RGBA rows.
uint8_t alpha(const Png& png, uint32_t x, uint32_t y) { return png.pixels[y * (png.width * 4 + 1) + 1 + x * 4 + 3]; }

class Icon : public ::testing::TestWithParam<uint32_t> {};

TEST_P(Icon, IsAnRgbaPngOfItsSizeWithTheShipInTheMiddle) {
    const uint32_t n = GetParam();
    const std::string name = std::to_string(n) + "x" + std::to_string(n);
    const Png png = readPng(std::string(ORQ_ICON_DIR) + "/" + name + "/apps/orq.png");
    ASSERT_EQ(png.width, n);
    ASSERT_EQ(png.height, n);
    ASSERT_EQ(png.depth, 8);
    ASSERT_EQ(png.colourType, 6);
    for (uint32_t y = 0; y < n; ++y) ASSERT_EQ(png.pixels[y * (n * 4 + 1)], 0) << "row " << y << " is filtered";
    EXPECT_EQ(alpha(png, 0, 0), 0);
    EXPECT_EQ(alpha(png, n - 1, n - 1), 0);
    EXPECT_EQ(alpha(png, n / 2, n / 2), 255);  // the hull
}

INSTANTIATE_TEST_SUITE_P(DesktopIcons, Icon, ::testing::Values(32u, 48u, 64u, 128u, 256u),
                         [](const auto& info) { return "Size" + std::to_string(info.param); });

}  // namespace
