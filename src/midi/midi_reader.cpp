/*
 * Reads a standard MIDI file in layers: the header, then chunks, then the events of one track.
 * Events and chunks point into the caller's bytes, which must outlive them. Damage ends the track
 * it is found in, with the reason kept in fault_, and the chunk reader still goes on to the next
 * track. forEachMidiEvent() and midiPlaySeconds() are built on these readers.
 */
#include "midi/midi_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr size_t kChunkHeader = 8;
constexpr size_t kHeaderContents = 6;
constexpr int kMaxNumberBytes = 4;
constexpr uint32_t kDefaultMicrosecondsPerQuarter = 500000;  // 120 beats a minute

// The casts come before the shifts: a byte of 0x80 or more moved up 24 places would not fit a
// signed int.
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

// The data bytes that follow a channel message's status byte.
uint32_t dataBytes(uint8_t status) {
    const uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

}  // namespace

std::optional<MidiHeader> readMidiHeader(const uint8_t* bytes, size_t size) {
    if (size < kChunkHeader + kHeaderContents || std::memcmp(bytes, "MThd", 4) != 0) return std::nullopt;
    MidiHeader h;
    h.length = be32(bytes + 4);
    h.format = be16(bytes + 8);
    h.tracks = be16(bytes + 10);
    h.division = be16(bytes + 12);
    // A longer header than the usual six bytes is skipped whole: length 10 puts the first chunk at
    // 18. A length past the end of the file is cut to it.
    h.firstChunk = kChunkHeader + std::min<size_t>(h.length, size - kChunkHeader);
    return h;
}

bool MidiChunk::isTrack() const { return std::memcmp(id, "MTrk", 4) == 0; }

bool MidiChunkReader::next(MidiChunk& chunk) {
    // The first test keeps the unsigned subtraction from wrapping.
    if (at_ > size_ || size_ - at_ < kChunkHeader) return false;
    const uint32_t length = be32(p_ + at_ + 4);
    chunk.id = p_ + at_;
    chunk.contents = p_ + at_ + kChunkHeader;
    chunk.whole = length <= size_ - at_ - kChunkHeader;
    // A chunk cut short gives what there is: with 100 bytes left and a length of 200, size is 92,
    // whole is false and the next call ends the walk.
    chunk.size = chunk.whole ? length : size_ - at_ - kChunkHeader;
    at_ += kChunkHeader + chunk.size;
    return true;
}

// Moving to the end makes every later next() return false, and the fault already set is kept
// there. The false returned lets callers stop and return in one statement.
bool MidiTrackReader::stop(std::string why) {
    fault_ = std::move(why);
    at_ = size_;
    return false;
}

// A variable-length number: seven bits a byte, the high bit set on all but the last.
bool MidiTrackReader::number(uint32_t& value) {
    value = 0;
    for (int n = 0; n < kMaxNumberBytes; ++n) {
        if (at_ >= size_) return stop("a variable-length number is cut short");
        const uint8_t b = p_[at_++];
        // 0x81 0x48 gives 1, then 1 * 128 + 72 = 200. Four bytes make at most 28 bits, so value
        // cannot overflow.
        value = value << 7 | (b & 0x7F);
        if (!(b & 0x80)) return true;
    }
    return stop("a variable-length number longer than four bytes");
}

// False means the end of the track or a fault. The event may be partly filled by then, so use it
// only after true.
bool MidiTrackReader::next(MidiEvent& event) {
    if (ended_ || at_ >= size_) {
        if (!ended_ && fault_.empty()) fault_ = "no end-of-track event";
        return false;
    }
    uint32_t delta = 0;
    if (!number(delta)) return false;
    if (at_ >= size_) return stop("an event is cut short");
    uint8_t status = p_[at_];
    if (status & 0x80) {
        ++at_;
    } else if (running_ < 0) {
        return stop("a data byte with no status before it");
    } else {
        // Running status: the byte is already the first data byte, so at_ stays on it.
        status = static_cast<uint8_t>(running_);
    }
    event.status = status;
    event.type = 0;
    if (status == kMidiMeta || status == kMidiSysEx || status == kMidiSysExContinued) {
        // These events cancel running status, so the channel message after one must bring its own
        // status byte.
        running_ = -1;
        if (status == kMidiMeta) {
            if (at_ >= size_) return stop("a meta event is cut short");
            event.type = p_[at_++];
        }
        uint32_t length = 0;
        if (!number(length)) return false;
        if (length > size_ - at_)
            return stop(status == kMidiMeta ? "a meta event runs past the track"
                                            : "a system-exclusive event runs past the track");
        event.length = length;
    } else if (status > kMidiSysEx) {
        const char* digits = "0123456789ABCDEF";
        return stop(std::string("status byte 0x") + digits[status >> 4] + digits[status & 0xF] +
                    " has no place in a file");
    } else {
        running_ = status;
        event.length = dataBytes(status);
        for (uint32_t i = 0; i < event.length; ++i) {
            if (at_ + i >= size_) return stop("a channel message is cut short");
            if (p_[at_ + i] & 0x80) return stop("a channel message's data byte has the high bit set");
        }
    }
    // The clock moves only once the event has proved whole, so a damaged one adds no time.
    tick_ += delta;
    event.tick = tick_;
    event.offset = at_;
    event.data = p_ + at_;
    at_ += event.length;
    // The end event is not handed out, but its delta is already in tick_, so silence at the end of
    // a track counts.
    if (status == kMidiMeta && event.type == kMidiEndOfTrack) {
        ended_ = true;
        return false;
    }
    return true;
}

// Visits track after track, not in order of time: ticks start low again with each track. Returns
// the latest tick that any track reached, or 0 without a valid header.
uint64_t forEachMidiEvent(const uint8_t* bytes, size_t size, const std::function<void(const MidiEvent&)>& visit) {
    const std::optional<MidiHeader> header = readMidiHeader(bytes, size);
    if (!header) return 0;
    uint64_t end = 0;
    MidiChunkReader chunks(bytes, size, header->firstChunk);
    for (MidiChunk chunk; chunks.next(chunk);) {
        if (!chunk.isTrack()) continue;
        MidiTrackReader track(chunk.contents, chunk.size);
        for (MidiEvent e; track.next(e);) visit(e);
        end = std::max(end, track.tick());
    }
    return end;
}

std::optional<double> midiPlaySeconds(const uint8_t* bytes, size_t size) {
    const std::optional<MidiHeader> header = readMidiHeader(bytes, size);
    if (!header || header->division == 0) return std::nullopt;
    struct TempoChange {
        uint64_t tick;
        uint32_t microsecondsPerQuarter;
    };
    std::vector<TempoChange> tempo;
    const uint64_t end = forEachMidiEvent(bytes, size, [&](const MidiEvent& e) {
        // The length is checked because three data bytes are read below.
        if (e.status == kMidiMeta && e.type == kMidiTempo && e.length == 3)
            tempo.push_back({e.tick, uint32_t(e.data[0]) << 16 | uint32_t(e.data[1]) << 8 | e.data[2]});
    });
    if (header->division & kMidiSmpteDivision) {
        // Frames a second (as a negative byte) times ticks a frame; 29 stands for 29.97.
        const int fps = -static_cast<int8_t>(header->division >> 8);
        const int ticksPerFrame = header->division & 0xFF;
        if (fps <= 0 || ticksPerFrame == 0) return std::nullopt;
        const double framesPerSecond = fps == 29 ? 29.97 : fps;
        return static_cast<double>(end) / (framesPerSecond * ticksPerFrame);
    }
    // Tempo changes of every track hold for all of them, in the order they come.
    std::stable_sort(tempo.begin(), tempo.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    double seconds = 0;
    uint64_t at = 0;
    uint32_t us = kDefaultMicrosecondsPerQuarter;
    for (const TempoChange& change : tempo) {
        // A change at or past the end affects nothing, and stopping here keeps end - at from
        // wrapping below.
        if (change.tick >= end) break;
        seconds += static_cast<double>(change.tick - at) * us;
        at = change.tick;
        us = change.microsecondsPerQuarter;
    }
    seconds += static_cast<double>(end - at) * us;
    // The sum is ticks times microseconds a quarter, divided only once. With 480 ticks a quarter,
    // 960 ticks at 500000 and 960 at 250000 add up to 720 million, which makes 1.5 seconds.
    return seconds / 1e6 / header->division;
}
