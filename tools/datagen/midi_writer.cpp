/*
 * Collects notes and other events per track, then serialises them as a Standard MIDI File. Notes
 * are kept apart from the ready-made event bytes so that transpose and scaleVelocities can still
 * change them; both affect only notes added so far. encode resolves overlaps, turns notes into on
 * and off events, sorts everything by tick and writes delta times. endAt has to be called before
 * encode, since the end tick starts at 0 and notes at or after it are dropped.
 */
#include "midi_writer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "file_output.h"

namespace datagen {

namespace {

// Seven bits a byte, highest group first, with the top bit set on all but the last: 480 becomes
// 0x83 0x60. Zero still yields one byte, and five groups cover 32 bits.
void writeVarLen(std::vector<std::uint8_t>& out, std::uint32_t value) {
    std::uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value);
    while (n--) out.push_back(static_cast<std::uint8_t>(groups[n] | (n ? 0x80 : 0)));
}

std::uint8_t clamp7(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 127)); }

}  // namespace

void MidiTrack::name(const std::string& text) {
    Event e{0, 1, {0xFF, 0x03}};
    writeVarLen(e.bytes, static_cast<std::uint32_t>(text.size()));
    e.bytes.insert(e.bytes.end(), text.begin(), text.end());
    events_.push_back(e);
}

void MidiTrack::marker(std::uint32_t tick, const std::string& text) {
    Event e{tick, 1, {0xFF, 0x06}};
    writeVarLen(e.bytes, static_cast<std::uint32_t>(text.size()));
    e.bytes.insert(e.bytes.end(), text.begin(), text.end());
    events_.push_back(e);
}

void MidiTrack::transpose(std::uint32_t fromTick, int semitones, int skipChannel) {
    for (Note& n : notes_)
        if (n.tick >= fromTick && n.channel != skipChannel) n.key = std::clamp(n.key + semitones, 0, 127);
}

void MidiTrack::tempo(std::uint32_t tick, double bpm) {
    // Microseconds per quarter note: 120 bpm gives 500000, stored as 07 A1 20. Only 24 bits are
    // written, so the tempo must stay above about 3.6 bpm.
    auto us = static_cast<std::uint32_t>(std::lround(60000000.0 / bpm));
    events_.push_back({tick,
                       1,
                       {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(us >> 16), static_cast<std::uint8_t>(us >> 8),
                        static_cast<std::uint8_t>(us)}});
}

void MidiTrack::timeSignature(std::uint32_t tick, int numerator, int denominatorPower, int clocksPerBeat) {
    // The denominator is a power of two, so 6/8 is passed as 6 and 3. The closing 8 is the number
    // of thirty-second notes in a quarter.
    events_.push_back(
        {tick, 1, {0xFF, 0x58, 0x04, clamp7(numerator), clamp7(denominatorPower), clamp7(clocksPerBeat), 8}});
}

void MidiTrack::keySignature(std::uint32_t tick, int sharps, bool minor) {
    // Flats are negative and stored in two's complement: one flat is 0xFF.
    events_.push_back({tick,
                       1,
                       {0xFF, 0x59, 0x02, static_cast<std::uint8_t>(static_cast<std::int8_t>(sharps)),
                        minor ? std::uint8_t{1} : std::uint8_t{0}}});
}

void MidiTrack::program(std::uint32_t tick, int channel, int program) {
    events_.push_back({tick, 1, {static_cast<std::uint8_t>(0xC0 | channel), clamp7(program)}});
}

void MidiTrack::control(std::uint32_t tick, int channel, int controller, int value) {
    events_.push_back({tick, 1, {static_cast<std::uint8_t>(0xB0 | channel), clamp7(controller), clamp7(value)}});
}

void MidiTrack::note(std::uint32_t tick, std::uint32_t length, int channel, int key, int velocity) {
    if (length == 0 || key < 0 || key > 127) return;
    // Velocity stays at 1 or more because a note-on with velocity 0 means note-off.
    notes_.push_back({tick, length, channel, key, std::clamp(velocity, 1, 127)});
}

void MidiTrack::scaleVelocities(float factor) {
    for (Note& n : notes_)
        n.velocity = std::clamp(static_cast<int>(std::lround(static_cast<float>(n.velocity) * factor)), 1, 127);
}

std::vector<std::uint8_t> MidiTrack::encode() const {
    std::vector<Event> all = events_;

    // A note struck again before it ended is cut short there, so every note-on has
    // exactly one note-off and none hangs past the end of the track.
    std::vector<Note> notes = notes_;
    // Sorting by start lets the loop compare each note with the previous one on the same channel
    // and key.
    std::stable_sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) { return a.tick < b.tick; });
    std::map<int, size_t> lastOfKey;
    for (size_t i = 0; i < notes.size(); ++i) {
        int id = notes[i].channel * 128 + notes[i].key;
        auto found = lastOfKey.find(id);
        if (found != lastOfKey.end()) {
            Note& prev = notes[found->second];
            // A 480-tick note at 0 struck again at 240 is cut to 240. Two at the same tick leave
            // the earlier with length 0, which is skipped below, so the one added last sounds.
            if (prev.tick + prev.length > notes[i].tick) prev.length = notes[i].tick - prev.tick;
        }
        lastOfKey[id] = i;
    }
    for (const Note& n : notes) {
        if (n.tick >= end_ || n.length == 0) continue;
        std::uint32_t off = std::min(n.tick + n.length, end_);
        auto status = static_cast<std::uint8_t>(0x90 | n.channel);
        all.push_back({n.tick, 2, {status, clamp7(n.key), clamp7(n.velocity)}});
        all.push_back({off, 0, {status, clamp7(n.key), 0}});  // note-on with velocity 0 ends it
    }
    std::stable_sort(all.begin(), all.end(), [](const Event& a, const Event& b) {
        // At equal ticks, offs go first, so a repeated key is released before it is struck again,
        // and program changes precede the notes that need them.
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });

    std::vector<std::uint8_t> out;
    std::uint32_t now = 0;
    std::uint8_t running = 0;
    for (const Event& e : all) {
        writeVarLen(out, e.tick - now);
        now = e.tick;
        std::uint8_t status = e.bytes[0];
        bool channelMessage = status < 0xF0;
        // A channel message with the same status as the last one omits that byte. Meta events
        // cancel running status, so the next channel message writes it in full.
        size_t first = channelMessage && status == running ? 1 : 0;
        running = channelMessage ? status : 0;
        out.insert(out.end(), e.bytes.begin() + static_cast<long>(first), e.bytes.end());
    }
    // Events other than notes are not cut at the end tick; if one lies beyond it, the delta is 0
    // and the track ends there.
    writeVarLen(out, end_ > now ? end_ - now : 0);
    out.insert(out.end(), {0xFF, 0x2F, 0x00});
    return out;
}

void writeMidi(const std::string& path, int ticksPerQuarter, const std::vector<MidiTrack>& tracks) {
    ByteWriter out;
    out.text("MThd");
    out.u32be(6);
    out.u16be(1);  // format 1
    out.u16be(static_cast<std::uint16_t>(tracks.size()));
    out.u16be(static_cast<std::uint16_t>(ticksPerQuarter));
    for (const MidiTrack& track : tracks) {
        // The body is encoded first because its byte length has to precede it.
        std::vector<std::uint8_t> body = track.encode();
        out.text("MTrk");
        out.u32be(static_cast<std::uint32_t>(body.size()));
        out.append(body);
    }
    out.save(path);
}

}  // namespace datagen
