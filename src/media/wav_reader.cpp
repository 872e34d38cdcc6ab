#include "media/wav_reader.h"

#include <cstring>
#include <fstream>

namespace {

struct Chunk {
    char id[4] = {};
    uint32_t size = 0;
    std::streamoff dataStart = 0;  // where its contents begin
};

uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

bool readExactly(std::ifstream& in, void* to, std::streamsize n) {
    in.read(static_cast<char*>(to), n);
    return in.gcount() == n;
}

// The chunk header at the current position.
bool readHeader(std::ifstream& in, Chunk& chunk) {
    unsigned char header[8];
    chunk.dataStart = in.tellg();
    if (chunk.dataStart < 0 || !readExactly(in, header, 8)) return false;
    std::memcpy(chunk.id, header, 4);
    chunk.size = le32(header + 4);
    chunk.dataStart += 8;
    return true;
}

// Past the chunk's contents and its pad byte.
void skip(std::ifstream& in, const Chunk& chunk) {
    in.clear();
    in.seekg(chunk.dataStart + std::streamoff(chunk.size) + std::streamoff(chunk.size & 1));
}

// Searches from here for the chunk named id, stopping at end (or at the end of
// the file).
bool findChunk(std::ifstream& in, const char* id, std::streamoff end, Chunk& chunk) {
    for (;;) {
        if (in.tellg() < 0 || in.tellg() + std::streamoff(8) > end) return false;
        if (!readHeader(in, chunk)) return false;
        if (std::memcmp(chunk.id, id, 4) == 0) return true;
        skip(in, chunk);
    }
}

// The RIFF chunk whose form type is WAVE, searched among the top-level chunks.
bool findWaveForm(std::ifstream& in, Chunk& form) {
    constexpr auto noLimit = std::streamoff(1) << 62;
    for (;;) {
        if (!findChunk(in, "RIFF", noLimit, form)) return false;
        char type[4];
        if (!readExactly(in, type, 4)) return false;
        if (std::memcmp(type, "WAVE", 4) == 0) return true;
        skip(in, form);
    }
}

}  // namespace

WavResult readWav(const std::string& file, PcmFormat& format, std::vector<uint8_t>& data) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return WavResult::CannotOpen;

    Chunk form;
    if (!findWaveForm(in, form)) return WavResult::Rejected;
    const std::streamoff formEnd = form.dataStart + std::streamoff(form.size);

    Chunk first;
    if (!readHeader(in, first)) return WavResult::Rejected;
    unsigned char fmt[18];
    if (!readExactly(in, fmt, sizeof fmt)) return WavResult::Rejected;
    if (le16(fmt) != 1) return WavResult::Rejected;
    format.channels = le16(fmt + 2);
    format.samplesPerSecond = static_cast<int>(le32(fmt + 4));
    format.avgBytesPerSecond = static_cast<int>(le32(fmt + 8));
    format.blockAlign = le16(fmt + 12);
    format.bitsPerSample = le16(fmt + 14);
    skip(in, first);

    Chunk chunk;
    if (!findChunk(in, "data", formEnd, chunk)) return WavResult::Rejected;
    // A file cut short is refused before the room for its samples is taken.
    const std::streamoff here = in.tellg();
    in.seekg(0, std::ios::end);
    const std::streamoff fileEnd = in.tellg();
    if (here < 0 || fileEnd - here < std::streamoff(chunk.size)) return WavResult::Rejected;
    in.seekg(here);
    data.resize(chunk.size);
    if (!readExactly(in, data.data(), std::streamsize(chunk.size))) {
        data.clear();
        return WavResult::Rejected;
    }
    return WavResult::Loaded;
}
