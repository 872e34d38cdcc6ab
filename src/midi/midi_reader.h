// Reads standard MIDI files for whoever needs to look inside one: the check
// before a synthesizer gets a file, the presets it will ask for, the length
// of a pass, what orq-audiocheck measures of a track. Never reads outside the
// bytes it is given; where a file is damaged a track ends and says why.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

constexpr uint8_t kMidiMeta = 0xFF;
constexpr uint8_t kMidiEndOfTrack = 0x2F;  // meta event types
constexpr uint8_t kMidiTempo = 0x51;
constexpr uint8_t kMidiTimeSignature = 0x58;
constexpr uint8_t kMidiSysEx = 0xF0;
constexpr uint8_t kMidiSysExContinued = 0xF7;
constexpr uint8_t kMidiNoteOff = 0x80;  // channel messages: the status's high four bits
constexpr uint8_t kMidiNoteOn = 0x90;
// A time division with this bit set counts SMPTE frames, not ticks a quarter.
constexpr uint16_t kMidiSmpteDivision = 0x8000;

// The header chunk's fields, and where the chunks after it begin.
struct MidiHeader {
    uint32_t length = 0;  // of the header's contents, as the file says
    uint16_t format = 0;
    uint16_t tracks = 0;
    uint16_t division = 0;
    size_t firstChunk = 0;  // 8 + length, at most the file's size
};

// Nothing when the bytes do not start with a header chunk (its name and the
// six bytes of format, tracks and division).
std::optional<MidiHeader> readMidiHeader(const uint8_t* bytes, size_t size);

// One chunk after the header: its four-letter name and its contents.
struct MidiChunk {
    const uint8_t* id = nullptr;
    const uint8_t* contents = nullptr;
    size_t size = 0;     // what the file holds of the contents
    bool whole = false;  // false when the file ends before the length the chunk gives
    bool isTrack() const;
};

// The chunks of a file in order, from MidiHeader::firstChunk.
class MidiChunkReader {
public:
    MidiChunkReader(const uint8_t* bytes, size_t size, size_t from) : p_(bytes), size_(size), at_(from) {}
    // False when no chunk header of eight bytes is left.
    bool next(MidiChunk& chunk);

private:
    const uint8_t* p_;
    size_t size_;
    size_t at_;
};

// One event of a track.
struct MidiEvent {
    uint64_t tick = 0;              // from the track's start
    uint8_t status = 0;             // running status resolved; kMidiMeta, or a system-exclusive
    uint8_t type = 0;               // a meta event's type
    const uint8_t* data = nullptr;  // a channel message's one or two data bytes, or the event's contents
    uint32_t length = 0;
    size_t offset = 0;  // of data, in the track's contents
};

// The events of one track chunk's contents, in order, up to its end-of-track
// event (which is not handed out).
class MidiTrackReader {
public:
    MidiTrackReader(const uint8_t* contents, size_t size) : p_(contents), size_(size) {}
    // False at the end of the track: its end-of-track event, the end of its
    // bytes, or damage (then fault() says what it is).
    bool next(MidiEvent& event);
    // Whether the track closed with its end-of-track event.
    bool ended() const { return ended_; }
    // "" unless the track is damaged, e.g. "a variable-length number longer than four bytes".
    const std::string& fault() const { return fault_; }
    // The tick reached: at the end-of-track event once the track has ended.
    uint64_t tick() const { return tick_; }

private:
    bool number(uint32_t& value);
    bool stop(std::string why);

    const uint8_t* p_;
    size_t size_;
    size_t at_ = 0;
    uint64_t tick_ = 0;
    int running_ = -1;
    bool ended_ = false;
    std::string fault_;
};

// Hands every event of every track chunk to visit, track after track as the
// file holds them. Returns the latest tick a track reaches: its end-of-track
// event, or its last whole event where it is damaged (0 without a header).
uint64_t forEachMidiEvent(const uint8_t* bytes, size_t size, const std::function<void(const MidiEvent&)>& visit);

// How long one play of the file lasts: up to the latest end-of-track event of
// its tracks (a damaged track counts up to its last event), through the
// tempo changes of every track. Nothing when it has no header or time division.
std::optional<double> midiPlaySeconds(const uint8_t* bytes, size_t size);
