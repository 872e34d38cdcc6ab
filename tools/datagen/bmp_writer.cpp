/*
 * Builds a whole BMP in memory, the 54 header bytes first and then the pixels, and saves it in one
 * go.
 */
#include "bmp_writer.h"

#include "file_output.h"

namespace datagen {

void writeBmp(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb) {
    // Rows are padded to a multiple of 4 bytes: a width of 5 needs 15, and (15 + 3) & ~3 gives 16,
    // one byte of padding.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(height);
    const std::uint32_t headerBytes = 14 + 40;

    ByteWriter out;
    out.text("BM");
    out.u32le(headerBytes + imageBytes);
    out.u32le(0);  // reserved
    out.u32le(headerBytes);
    out.u32le(40);  // BITMAPINFOHEADER
    out.u32le(static_cast<std::uint32_t>(width));
    out.u32le(static_cast<std::uint32_t>(height));  // positive: bottom-up
    out.u16le(1);                                   // planes
    out.u16le(24);                                  // bits per pixel
    out.u32le(0);                                   // BI_RGB
    out.u32le(imageBytes);
    out.u32le(2835);  // 72 dpi
    out.u32le(2835);
    out.u32le(0);
    out.u32le(0);

    // The positive height promises the bottom row first, while rgb starts at the top, so rows go
    // out backwards. Each pixel is stored as blue, green, red.
    for (int y = height - 1; y >= 0; --y) {
        const std::uint8_t* row = &rgb[static_cast<size_t>(y) * width * 3];
        for (int x = 0; x < width; ++x) {
            out.u8(row[x * 3 + 2]);
            out.u8(row[x * 3 + 1]);
            out.u8(row[x * 3]);
        }
        for (std::uint32_t pad = static_cast<std::uint32_t>(width) * 3; pad < rowBytes; ++pad) out.u8(0);
    }
    out.save(path);
}

}  // namespace datagen
