/*
 * Expands a 5-6-5 surface to 24-bit colour behind 54 bytes of headers. The image is assembled in
 * memory and written in one go, so the result depends only on opening, writing and closing the
 * file.
 */
#include "headless/bmp_writer.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace {
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
}  // namespace

bool writeBmp(const std::string& path, const Surface& s) {
    // Rows are padded to a multiple of 4 bytes: a width of 3 needs 9 bytes and takes 12.
    const uint32_t stride = (static_cast<uint32_t>(s.width()) * 3 + 3) & ~3u;
    const uint32_t imageSize = stride * s.height();
    std::vector<uint8_t> out;
    out.reserve(54 + imageSize);
    out.push_back('B');
    out.push_back('M');
    put32(out, 54 + imageSize);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, s.width());
    put32(out, s.height());
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, imageSize);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    // The positive height in the header means the bottom row comes first.
    for (int y = s.height() - 1; y >= 0; --y) {
        const uint16_t* row = s.row(y);
        for (int x = 0; x < s.width(); ++x) {
            const uint16_t p = row[x];
            const int r = p >> 11, g = (p >> 5) & 63, b = p & 31;
            // Repeating the top bits in the low ones makes 31 become 255 while 0 stays 0. The byte
            // order is blue, green, red.
            out.push_back(static_cast<uint8_t>((b << 3) | (b >> 2)));
            out.push_back(static_cast<uint8_t>((g << 2) | (g >> 4)));
            out.push_back(static_cast<uint8_t>((r << 3) | (r >> 2)));
        }
        out.resize(out.size() + (stride - s.width() * 3), 0);
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // A full disc shows only when the buffer goes out.
    file.close();
    return !file.fail();
}
