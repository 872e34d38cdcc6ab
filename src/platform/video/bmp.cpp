/*
 * Turns the bytes of a BMP file into RGB565 pixels of a surface whose size the caller has chosen.
 * loadBmp reads the file and reports any fault, while decodeBmp does the decoding and stays
 * silent. Decoding checks the header, the masks, the palette and the extent of the needed rows
 * before it writes the first pixel, which is why a failure leaves the surface as it was. The
 * readers in Bytes do not check their range, so a has() call covering the bytes must come before
 * them.
 */
#include "platform/video/bmp.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <set>
#include <vector>

#include "platform/files/data_file.h"

namespace {

struct Bytes {
    const std::vector<uint8_t>& data;
    // Compares count with the space left instead of adding it to offset, because that sum could
    // wrap round and pass.
    bool has(size_t offset, size_t count) const { return offset <= data.size() && count <= data.size() - offset; }
    uint32_t u16(size_t at) const { return data[at] | (data[at + 1] << 8); }
    // Builds the value from single bytes, low byte first, so neither alignment nor the machine's
    // byte order matters.
    uint32_t u32(size_t at) const { return u16(at) | (u16(at + 2) << 16); }
    int32_t s32(size_t at) const { return static_cast<int32_t>(u32(at)); }
};

struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    explicit Channel(uint32_t m) : mask(m) {
        // An absent channel keeps bits at 0, which value8 turns into 0; a shift of 32, counted
        // from an empty mask, would be undefined.
        if (m == 0) return;
        shift = std::countr_zero(m);
        // For 0x03E0 this gives shift 5 and 5 bits. The count is the channel's width only if the
        // mask has no gaps, which contiguous() checks for masks read from a file.
        bits = std::popcount(m);
    }
    // Scales the channel to 8 bits by repeating its bit pattern, so full is 255.
    int value8(uint32_t pixel) const {
        if (bits == 0) return 0;
        uint32_t v = (pixel & mask) >> shift;
        // Wide channels keep their top 8 bits: 1023 in 10 bits becomes 255.
        if (bits >= 8) return static_cast<int>(v >> (bits - 8));
        uint32_t out = 0;
        int filled = 0;
        // Five bits holding 22 become 22 * 32 + 22 = 726 after two rounds, with 10 bits filled;
        // dropping the lowest 2 gives 181.
        while (filled < 8) {
            out = (out << bits) | v;
            filled += bits;
        }
        return static_cast<int>(out >> (filled - 8));
    }
};

struct Masks {
    Channel r, g, b;
    bool contiguous() const {
        for (const Channel* c : {&r, &g, &b}) {
            // A run of ones plus one shares no bit with itself: 0xF0 shifts to 15, and 15 & 16 is
            // 0. A mask with a gap, 0x50, shifts to 5, and 5 & 6 is 4. Empty masks pass.
            if (c->mask && ((c->mask >> c->shift) & ((c->mask >> c->shift) + 1)) != 0) return false;
        }
        return true;
    }
};

// Returns false whether or not it prints, so callers can return its result directly. The set of
// reported paths lasts as long as the process, and the lock covers both the set and the printing.
bool fail(const std::string& path, const char* why) {
    static std::mutex guard;
    static std::set<std::string> reported;
    std::lock_guard lock(guard);
    if (reported.insert(path).second) std::fprintf(stderr, "orq: cannot read picture \"%s\": %s\n", path.c_str(), why);
    return false;
}

}  // namespace

bool loadBmp(const std::string& path, Surface& into) {
    std::vector<uint8_t> data;
    std::string why;
    if (!readDataFile(path, data, why)) return fail(path, why.c_str());
    const char* fault = decodeBmp(data, into);
    return fault ? fail(path, fault) : true;
}

const char* decodeBmp(const std::vector<uint8_t>& data, Surface& into) {
    const Bytes in{data};

    // These 18 bytes reach through the header size field, the last one read before the next check.
    if (!in.has(0, 18) || data[0] != 'B' || data[1] != 'M') return "not a BMP file";
    const uint32_t pixelOffset = in.u32(10);
    const uint32_t headerSize = in.u32(14);
    if (headerSize < 12 || !in.has(14, headerSize)) return "truncated header";

    int64_t width = 0, height = 0;
    uint32_t bpp = 0, compression = 0, paletteCount = 0;
    size_t paletteEntry = 4;
    // The 12-byte header has 16-bit dimensions and three-byte palette entries, and no compression
    // or palette count, so those stay 0.
    if (headerSize == 12) {
        width = in.u16(18);
        height = static_cast<int16_t>(in.u16(20));
        bpp = in.u16(24);
        paletteEntry = 3;
    } else {
        if (headerSize < 40) return "unknown header";
        width = in.s32(18);
        height = in.s32(22);
        bpp = in.u16(28);
        compression = in.u32(30);
        paletteCount = in.u32(46);
    }
    const bool topDown = height < 0;
    // Height is held in 64 bits, so even the lowest 32-bit value can be negated.
    if (topDown) height = -height;
    if (width <= 0 || height <= 0 || width > 1 << 16 || height > 1 << 16) return "bad dimensions";
    if (width < into.width() || height < into.height()) return "picture smaller than needed";

    // Without bit fields, 16-bit pixels have five bits a channel and the top bit is ignored.
    Masks masks{Channel(0x7C00), Channel(0x03E0), Channel(0x001F)};
    if (bpp == 24 || bpp == 32) masks = {Channel(0xFF0000), Channel(0x00FF00), Channel(0x0000FF)};
    const bool bitfields = compression == 3 || compression == 6;
    if (compression != 0 && !bitfields) return "compressed BMP files are not supported";
    if (bitfields) {
        if (bpp != 16 && bpp != 32) return "bit fields need 16 or 32 bits per pixel";
        // The masks follow a 40-byte header, or sit inside a larger one.
        const size_t at = 14 + 40;
        if (!in.has(at, 12)) return "truncated bit fields";
        masks = {Channel(in.u32(at)), Channel(in.u32(at + 4)), Channel(in.u32(at + 8))};
        if (!masks.contiguous()) return "malformed bit fields";
    }

    std::vector<uint16_t> palette;
    if (bpp == 1 || bpp == 4 || bpp == 8) {
        const uint32_t maxEntries = 1u << bpp;
        // A count of 0 stands for a full palette, and one too large is cut down: at 4 bits, both 0
        // and 300 give 16.
        const uint32_t count = (paletteCount == 0 || paletteCount > maxEntries) ? maxEntries : paletteCount;
        size_t at = 14 + headerSize + (compression == 3 && headerSize == 40 ? 12 : 0);
        if (!in.has(at, count * paletteEntry)) return "truncated palette";
        for (uint32_t i = 0; i < count; ++i, at += paletteEntry) {
            // Palette entries are stored blue, green, red.
            palette.push_back(rgb565(data[at + 2], data[at + 1], data[at]));
        }
        // Fills up with black so that every index a pixel can hold is inside the table, even when
        // the file lists fewer colours.
        palette.resize(maxEntries, 0);
    } else if (bpp != 16 && bpp != 24 && bpp != 32) {
        return "unsupported bits per pixel";
    }

    // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 * 4
    // gives 16 bytes.
    const size_t stride = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
    const int rows = into.height();
    // Only the rows we use must be present, but they must be there whole.
    for (int y : {0, rows - 1}) {
        // The first and last rows bound all those between them, so checking two is enough. With no
        // rows, rows - 1 would be -1 and must not be used.
        if (rows == 0) break;
        const size_t fileRow = topDown ? y : static_cast<size_t>(height - 1 - y);
        if (!in.has(pixelOffset + fileRow * stride, stride)) return "truncated pixel data";
    }

    const Channel& r = masks.r;
    const Channel& g = masks.g;
    const Channel& b = masks.b;
    for (int y = 0; y < rows; ++y) {
        // In a bottom-up file of height 10, surface row 0 comes from file row 9.
        const size_t fileRow = topDown ? y : static_cast<size_t>(height - 1 - y);
        const uint8_t* p = data.data() + pixelOffset + fileRow * stride;
        uint16_t* out = into.row(y);
        const int w = into.width();
        switch (bpp) {
            case 1:
                // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
                for (int x = 0; x < w; ++x) out[x] = palette[(p[x / 8] >> (7 - x % 8)) & 1];
                break;
            case 4:
                // The even pixel of each pair is in the high half of the byte.
                for (int x = 0; x < w; ++x) out[x] = palette[(p[x / 2] >> (x % 2 ? 0 : 4)) & 0xF];
                break;
            case 8:
                for (int x = 0; x < w; ++x) out[x] = palette[p[x]];
                break;
            case 16:
                for (int x = 0; x < w; ++x) {
                    const uint32_t v = p[2 * x] | (p[2 * x + 1] << 8);
                    out[x] = rgb565(r.value8(v), g.value8(v), b.value8(v));
                }
                break;
            case 24:
                for (int x = 0; x < w; ++x) out[x] = rgb565(p[3 * x + 2], p[3 * x + 1], p[3 * x]);
                break;
            default:
                for (int x = 0; x < w; ++x) {
                    // The last byte is widened to unsigned before its shift, as 24 places could
                    // push it into an int's sign bit.
                    const uint32_t v = p[4 * x] | (p[4 * x + 1] << 8) | (p[4 * x + 2] << 16) |
                                       (static_cast<uint32_t>(p[4 * x + 3]) << 24);
                    out[x] = rgb565(r.value8(v), g.value8(v), b.value8(v));
                }
        }
    }
    return nullptr;
}
