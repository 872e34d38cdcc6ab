#include "media/wav_reader.h"

#include <cstring>

#include "platform/files/data_file.h"

namespace {

uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

struct Chunk {
    char id[4] = {};
    uint32_t size = 0;
    uint64_t dataStart = 0;  // where its contents begin
};

// The file as a stream of bytes with a read position. Positions are 64-bit:
// a chunk's 32-bit size may point far past the end without wrapping.
class Reader {
public:
    Reader(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}

    uint64_t position() const { return at_; }
    void seek(uint64_t to) { at_ = to; }
    bool has(uint64_t count) const { return at_ <= size_ && count <= size_ - at_; }
    bool read(void* to, size_t count) {
        if (!has(count)) return false;
        if (count) std::memcpy(to, bytes_ + at_, count);
        at_ += count;
        return true;
    }
    const uint8_t* here() const { return bytes_ + at_; }

    // The chunk header at the current position.
    bool header(Chunk& chunk) {
        uint8_t h[8];
        if (!read(h, sizeof h)) return false;
        std::memcpy(chunk.id, h, 4);
        chunk.size = le32(h + 4);
        chunk.dataStart = at_;
        return true;
    }
    // Past the chunk's contents and its pad byte: always at least past its header.
    void skip(const Chunk& chunk) { at_ = chunk.dataStart + chunk.size + (chunk.size & 1); }

    // Searches from here for the chunk named id, stopping at end (or at the
    // end of the file).
    bool find(const char* id, uint64_t end, Chunk& chunk) {
        for (;;) {
            if (at_ + 8 > end || !header(chunk)) return false;
            if (std::memcmp(chunk.id, id, 4) == 0) return true;
            skip(chunk);
        }
    }

private:
    const uint8_t* bytes_;
    uint64_t size_;
    uint64_t at_ = 0;
};

// The RIFF chunk whose form type is WAVE, searched among the top-level chunks.
bool findWaveForm(Reader& in, Chunk& form) {
    for (;;) {
        if (!in.find("RIFF", UINT64_MAX, form)) return false;
        char type[4];
        if (!in.read(type, 4)) return false;
        if (std::memcmp(type, "WAVE", 4) == 0) return true;
        in.skip(form);
    }
}

WavResult reject(std::string& why, std::string reason) {
    why = std::move(reason);
    return WavResult::Rejected;
}

}  // namespace

WavResult parseWav(const uint8_t* bytes, size_t size, PcmFormat& format, std::vector<uint8_t>& data, std::string& why) {
    data.clear();
    Reader in(bytes, size);
    Chunk form;
    if (!findWaveForm(in, form)) return reject(why, "not a RIFF WAVE file");
    const uint64_t formEnd = form.dataStart + form.size;

    Chunk first;
    uint8_t fmt[18];
    if (!in.header(first) || !in.read(fmt, sizeof fmt)) return reject(why, "the format chunk is cut short");
    if (le16(fmt) != 1) return reject(why, "not PCM (format tag " + std::to_string(le16(fmt)) + ")");
    format.channels = le16(fmt + 2);
    format.samplesPerSecond = static_cast<int>(le32(fmt + 4));
    format.avgBytesPerSecond = static_cast<int>(le32(fmt + 8));
    format.blockAlign = le16(fmt + 12);
    format.bitsPerSample = le16(fmt + 14);
    in.skip(first);

    Chunk chunk;
    if (!in.find("data", formEnd, chunk)) return reject(why, "no data chunk in the WAVE form");
    // A file cut short is refused before the room for its samples is taken.
    if (!in.has(chunk.size)) {
        return reject(why, "the data chunk is cut short (" + std::to_string(chunk.size) + " bytes announced)");
    }
    data.assign(in.here(), in.here() + chunk.size);
    return WavResult::Loaded;
}

WavResult readWav(const std::string& file, PcmFormat& format, std::vector<uint8_t>& data, std::string& why) {
    std::vector<uint8_t> bytes;
    if (!readDataFile(file, bytes, why)) {
        data.clear();
        return WavResult::CannotOpen;
    }
    return parseWav(bytes.data(), bytes.size(), format, data, why);
}
