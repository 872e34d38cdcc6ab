/*
 * Finds which presets a MIDI file will need by walking its tracks once. Each program change adds a
 * preset to chosen, while each channel's story keeps its earliest note and earliest program
 * change. Tracks lie one after another in the file but sound together, so whether a channel plays
 * its default is settled only after the last track.
 */
#include "midi/midi_presets.h"

#include <algorithm>
#include <optional>
#include <tuple>

#include "midi/midi_reader.h"

namespace {

constexpr uint8_t kControlChange = 0xB0;
constexpr uint8_t kProgramChange = 0xC0;
constexpr uint8_t kBankSelect = 0;  // its most significant byte, as the synthesizer reads banks

// When an event happens: its tick, then its track and place, the order the
// player takes events of one tick in.
using When = std::tuple<uint64_t, int, size_t>;

// The flags are needed because an all-zero When is a real moment, the start of the first track.
struct ChannelStory {
    bool noted = false, programmed = false;
    When firstNote{}, firstProgram{};
};

}  // namespace

MidiPreset defaultPreset(int channel) { return channel == kDrumChannel ? MidiPreset{kDrumBank, 0} : MidiPreset{0, 0}; }

MidiPresetUse midiPresetUse(const uint8_t* bytes, size_t size) {
    MidiPresetUse use;
    const std::optional<MidiHeader> header = readMidiHeader(bytes, size);
    if (!header) return use;
    std::array<ChannelStory, kMidiChannels> story{};
    MidiChunkReader chunks(bytes, size, header->firstChunk);
    MidiChunk chunk;
    for (int track = 0; chunks.next(chunk); ++track) {
        if (!chunk.isTrack()) continue;
        // Bank selects hold per track as they come; the file's bank for a channel is seldom changed.
        std::array<int, kMidiChannels> bank{};
        MidiTrackReader reader(chunk.contents, chunk.size);
        for (MidiEvent e; reader.next(e);) {
            // System and meta events carry no channel; their low four bits would be taken for one.
            if (e.status >= kMidiSysEx) continue;
            const int channel = e.status & 0x0F;
            // A program change has a single data byte, so a second is not read.
            const uint8_t a = e.data[0], b = e.length == 2 ? e.data[1] : 0;
            const When when{e.tick, track, e.offset};
            ChannelStory& s = story[static_cast<size_t>(channel)];
            switch (e.status & 0xF0) {
                case kControlChange:
                    // Takes effect at the channel's next program change: bank 8, then program 5,
                    // adds {8, 5}.
                    if (a == kBankSelect) bank[static_cast<size_t>(channel)] = b;
                    break;
                case kProgramChange: {
                    const int chosenBank = channel == kDrumChannel ? kDrumBank : bank[static_cast<size_t>(channel)];
                    use.chosen.push_back({chosenBank, a});
                    // A later track may hold an earlier event, so the first one met is not always
                    // the first played.
                    if (!s.programmed || when < s.firstProgram) s.firstProgram = when;
                    s.programmed = true;
                    break;
                }
                case kMidiNoteOn:
                    if (b == 0) break;  // a note off
                    if (!s.noted || when < s.firstNote) s.firstNote = when;
                    s.noted = true;
                    break;
                default: break;
            }
        }
    }
    for (int c = 0; c < kMidiChannels; ++c) {
        const ChannelStory& s = story[static_cast<size_t>(c)];
        // At the same tick the lower track goes first: a note in track 1 beats a program change in
        // track 2, and the default is needed.
        use.playsDefault[static_cast<size_t>(c)] = s.noted && (!s.programmed || s.firstNote < s.firstProgram);
    }
    // unique drops only neighbours that are equal, so the sort must come first.
    std::sort(use.chosen.begin(), use.chosen.end());
    use.chosen.erase(std::unique(use.chosen.begin(), use.chosen.end()), use.chosen.end());
    return use;
}
