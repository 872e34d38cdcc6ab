#include "media/midi_check.h"

#include <cstring>

namespace {

constexpr size_t kChunkHeader = 8;
constexpr int kMaxNumberBytes = 4;
constexpr uint8_t kMeta = 0xFF;
constexpr uint8_t kEndOfTrack = 0x2F;
constexpr uint8_t kSysEx = 0xF0;
constexpr uint8_t kSysExContinued = 0xF7;

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

bool fault(std::string& why, std::string text) {
    why = std::move(text);
    return false;
}

// The data bytes that follow a channel message's status byte.
int dataBytes(uint8_t status) {
    const uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

// The events of one track's contents.
class TrackReader {
public:
    TrackReader(const uint8_t* p, size_t size) : p_(p), size_(size) {}

    bool check(std::string& why) {
        int runningStatus = -1;
        while (at_ < size_) {
            uint32_t delta = 0;
            if (!number(delta, why)) return false;
            if (at_ >= size_) return fault(why, "an event is cut short");
            uint8_t status = p_[at_];
            if (status & 0x80) {
                ++at_;
            } else if (runningStatus < 0) {
                return fault(why, "a data byte with no status before it");
            } else {
                status = static_cast<uint8_t>(runningStatus);
            }
            if (status == kMeta) {
                runningStatus = -1;
                if (at_ >= size_) return fault(why, "a meta event is cut short");
                const uint8_t type = p_[at_++];
                uint32_t length = 0;
                if (!number(length, why)) return false;
                if (!skip(length)) return fault(why, "a meta event runs past the track");
                if (type == kEndOfTrack) return true;
            } else if (status == kSysEx || status == kSysExContinued) {
                runningStatus = -1;
                uint32_t length = 0;
                if (!number(length, why)) return false;
                if (!skip(length)) return fault(why, "a system-exclusive event runs past the track");
            } else if (status >= 0xF0) {
                return fault(why, "status byte " + hex(status) + " has no place in a file");
            } else {
                runningStatus = status;
                for (int i = 0; i < dataBytes(status); ++i) {
                    if (at_ >= size_) return fault(why, "a channel message is cut short");
                    if (p_[at_++] & 0x80) return fault(why, "a channel message's data byte has the high bit set");
                }
            }
        }
        return fault(why, "no end-of-track event");
    }

private:
    // A variable-length number: seven bits a byte, the high bit set on all but the last.
    bool number(uint32_t& value, std::string& why) {
        value = 0;
        for (int n = 0; n < kMaxNumberBytes; ++n) {
            if (at_ >= size_) return fault(why, "a variable-length number is cut short");
            const uint8_t b = p_[at_++];
            value = value << 7 | (b & 0x7F);
            if (!(b & 0x80)) return true;
        }
        return fault(why, "a variable-length number longer than four bytes");
    }
    bool skip(uint32_t count) {
        if (count > size_ - at_) return false;
        at_ += count;
        return true;
    }
    static std::string hex(uint8_t b) {
        const char* digits = "0123456789ABCDEF";
        return std::string("0x") + digits[b >> 4] + digits[b & 0xF];
    }

    const uint8_t* p_;
    size_t size_;
    size_t at_ = 0;
};

bool printable(const uint8_t* id) {
    for (int i = 0; i < 4; ++i) {
        if (id[i] < 0x20 || id[i] > 0x7E) return false;
    }
    return true;
}

}  // namespace

bool checkMidiFile(const uint8_t* bytes, size_t size, std::string& why) {
    why.clear();
    if (size < 14 || std::memcmp(bytes, "MThd", 4) != 0) return fault(why, "not a standard MIDI file");
    const uint32_t headerLength = be32(bytes + 4);
    if (headerLength < 6 || headerLength > size - kChunkHeader) return fault(why, "the header chunk is cut short");
    const uint16_t format = be16(bytes + 8);
    const uint16_t tracks = be16(bytes + 10);
    const uint16_t division = be16(bytes + 12);
    if (format > 2) return fault(why, "unknown format " + std::to_string(format));
    if (tracks == 0) return fault(why, "no tracks");
    if (division == 0) return fault(why, "a time division of 0");

    size_t at = kChunkHeader + headerLength;
    for (int track = 1; track <= tracks;) {
        const std::string name = "track " + std::to_string(track) + " of " + std::to_string(tracks);
        if (size - at < kChunkHeader) return fault(why, name + " is missing");
        const uint8_t* chunk = bytes + at;
        const uint32_t length = be32(chunk + 4);
        if (!printable(chunk)) return fault(why, name + ": a chunk with an unreadable name");
        if (length > size - at - kChunkHeader) return fault(why, name + " runs past the end of the file");
        at += kChunkHeader + length;
        // Chunks of other kinds are skipped, as players do.
        if (std::memcmp(chunk, "MTrk", 4) != 0) continue;
        TrackReader reader(chunk + kChunkHeader, length);
        std::string problem;
        if (!reader.check(problem)) return fault(why, name + ": " + problem);
        ++track;
    }
    return true;
}
