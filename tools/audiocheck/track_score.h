// What a track's MIDI file says beside its sound: how long a play and a bar
// last, what each bar of a part plays, and the file with only some parts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace audiocheck {

struct MidiTiming {
    double seconds = 0;     // one play, to the end of the longest track
    double barSeconds = 0;  // one bar at the opening tempo and metre
};

// Nothing when the file is damaged or counts SMPTE frames, not beats.
std::optional<MidiTiming> timingOf(const std::vector<uint8_t>& midi);

// What each bar of one part plays, as text: the bar's notes by position, key
// and (with lengths) length; velocities left out. And the number of notes.
struct BarContents {
    std::vector<std::string> lead, drums;  // one entry per bar, "" for a bar at rest
    // Per bar, whether a note of the accompaniment (the channels in
    // accompanimentChannels) starts in it.
    std::vector<bool> accompanied;
    // The marker texts (the sections' names) in order, and the bar each starts at.
    std::vector<std::pair<std::string, size_t>> sections;
    size_t notes = 0;
};
BarContents barContents(const std::vector<uint8_t>& midi, int leadChannel, int drumChannel,
                        uint16_t accompanimentChannels = 0);

// Of the lead's bars that sound, the share that play exactly what an earlier
// bar played (0 for none).
double repeatedBarShare(const std::vector<std::string>& bars);

// A copy in which only the notes of the channels in `keep` (bit per channel)
// sound: every other note-on gets velocity 0, so the file keeps its shape.
std::vector<uint8_t> onlyChannels(const std::vector<uint8_t>& midi, uint16_t keep);

}  // namespace audiocheck
