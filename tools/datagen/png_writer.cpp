/*
 * Encodes an RGBA image as a PNG: rows are gathered with their filter bytes, compressed as one
 * zlib stream, and written as header, data and end chunks in that order.
 */
#include "png_writer.h"

#include <zlib.h>

#include <stdexcept>

#include "file_output.h"

namespace datagen {

namespace {

void chunk(ByteWriter& out, const char* type, const std::vector<std::uint8_t>& body) {
    out.u32be(static_cast<std::uint32_t>(body.size()));
    // The checksum covers the type and the body but not the length, so those two are joined first.
    // The empty IEND chunk has length 0 and a checksum over its four type letters.
    ByteWriter typed;
    typed.text(type);
    typed.append(body);
    out.append(typed.bytes());
    out.u32be(static_cast<std::uint32_t>(crc32(0, typed.bytes().data(), static_cast<uInt>(typed.size()))));
}

}  // namespace

void writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    // Each row starts with its filter byte: 0, none.
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<std::uint8_t> raw;
    raw.reserve((rowBytes + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        // The caller must supply at least width * height * 4 bytes; the size is not checked here.
        raw.insert(raw.end(), rgba.begin() + static_cast<long>(y * rowBytes),
                   rgba.begin() + static_cast<long>((y + 1) * rowBytes));
    }
    // Starts as the worst-case size for the buffer; compress2 then overwrites it with the bytes
    // really used, and the buffer is cut to that.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
        throw std::runtime_error("cannot compress " + path);
    packed.resize(packedSize);

    ByteWriter header;
    header.u32be(static_cast<std::uint32_t>(width));
    header.u32be(static_cast<std::uint32_t>(height));
    header.u8(8);  // bits per sample
    header.u8(6);  // RGBA
    header.u8(0);  // deflate
    header.u8(0);  // adaptive filtering
    header.u8(0);  // not interlaced

    ByteWriter out;
    out.append({0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'});
    chunk(out, "IHDR", header.bytes());
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    out.save(path);
}

}  // namespace datagen
