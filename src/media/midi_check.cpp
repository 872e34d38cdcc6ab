/*
 * Walks a MIDI file from its header through the announced tracks and stops at the first fault,
 * which is put into words for the caller.
 */
#include "media/midi_check.h"

#include "midi/midi_reader.h"

namespace {

constexpr size_t kChunkHeader = 8;
constexpr uint32_t kHeaderContents = 6;

bool fault(std::string& why, std::string text) {
    why = std::move(text);
    return false;
}

bool printable(const uint8_t* id) {
    for (int i = 0; i < 4; ++i) {
        if (id[i] < 0x20 || id[i] > 0x7E) return false;
    }
    return true;
}

}  // namespace

bool checkMidiFile(const uint8_t* bytes, size_t size, std::string& why) {
    why.clear();
    const std::optional<MidiHeader> header = readMidiHeader(bytes, size);
    if (!header) return fault(why, "not a standard MIDI file");
    // The contents may be longer than 6 bytes but must fit behind the 8-byte chunk header: a
    // 14-byte file has room for a length of 6, not 7.
    if (header->length < kHeaderContents || header->length > size - kChunkHeader)
        return fault(why, "the header chunk is cut short");
    if (header->format > 2) return fault(why, "unknown format " + std::to_string(header->format));
    if (header->tracks == 0) return fault(why, "no tracks");
    if (header->division == 0) return fault(why, "a time division of 0");

    MidiChunkReader chunks(bytes, size, header->firstChunk);
    // Only a track chunk moves the count on. With two tracks announced, the chunks track, other,
    // track pass, and whatever follows the second track is not looked at.
    for (int track = 1; track <= header->tracks;) {
        const std::string name = "track " + std::to_string(track) + " of " + std::to_string(header->tracks);
        MidiChunk chunk;
        if (!chunks.next(chunk)) return fault(why, name + " is missing");
        if (!printable(chunk.id)) return fault(why, name + ": a chunk with an unreadable name");
        if (!chunk.whole) return fault(why, name + " runs past the end of the file");
        // Chunks of other kinds are skipped, as players do.
        if (!chunk.isTrack()) continue;
        MidiTrackReader reader(chunk.contents, chunk.size);
        // The events are read only to reach the end; ended() then tells a proper end from a fault.
        for (MidiEvent event; reader.next(event);) {}
        if (!reader.ended()) return fault(why, name + ": " + reader.fault());
        ++track;
    }
    return true;
}
