// How long one play of a MIDI file lasts, which is where a rendered track
// comes round again: to the latest end of track, through every tempo change.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "midi/midi_reader.h"

namespace {

std::string chunk(const char* id, const std::string& body) {
    const auto n = static_cast<uint32_t>(body.size());
    return std::string(id, 4) + char(n >> 24) + char(n >> 16) + char(n >> 8) + char(n) + body;
}

std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

// A file of the given tracks' contents, divided as given (480 ticks a quarter,
// or SMPTE frames and ticks a frame).
std::string midiFile(const std::vector<std::string>& tracks, int division = 480) {
    std::string file = chunk("MThd", bytes({0, 1, 0, static_cast<int>(tracks.size()), division >> 8, division & 0xFF}));
    for (const std::string& t : tracks) file += chunk("MTrk", t);
    return file;
}

// Delta times as variable-length numbers of two bytes: 480 is 0x83 0x60.
const std::string kEnd = bytes({0, 0xFF, 0x2F, 0});
const std::string kEndAfter480 = bytes({0x83, 0x60, 0xFF, 0x2F, 0});
const std::string kNoteFor960 = bytes({0, 0x90, 60, 100, 0x87, 0x40, 0x80, 60, 0});
// Tempo changes: a quarter of 0.25 s at once, of 1 s from tick 480.
const std::string kFastThenSlow =
    bytes({0, 0xFF, 0x51, 3, 0x03, 0xD0, 0x90, 0x83, 0x60, 0xFF, 0x51, 3, 0x0F, 0x42, 0x40});

struct LengthCase {
    const char* name;
    std::string file;
    std::optional<double> seconds;
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class PlayLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(PlayLength, RunsToTheLatestEndOfTrack) {
    const LengthCase& c = GetParam();
    const std::optional<double> seconds =
        midiPlaySeconds(reinterpret_cast<const uint8_t*>(c.file.data()), c.file.size());
    ASSERT_EQ(seconds.has_value(), c.seconds.has_value());
    if (c.seconds) { EXPECT_NEAR(*seconds, *c.seconds, 1e-9); }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayLength,
    ::testing::Values(
        // 960 ticks at the default 120 beats a minute, then the end 480 later.
        LengthCase{"defaultTempo", midiFile({kNoteFor960 + kEndAfter480}), 1.5},
        // The conductor track's tempo holds for the other track, which ends last.
        LengthCase{"tempoOfAnotherTrack", midiFile({kFastThenSlow + kEnd, kNoteFor960 + kEndAfter480}), 0.25 + 2 * 1.0},
        // A tempo change at the very end changes nothing.
        LengthCase{"tempoAtTheEnd",
                   midiFile({kNoteFor960 + kEnd, bytes({0x8F, 0x00, 0xFF, 0x51, 3, 0x0F, 0x42, 0x40}) + kEnd}), 2.0},
        // 25 frames a second of 40 ticks: 1000 ticks a second.
        LengthCase{"smpte", midiFile({kNoteFor960 + kEndAfter480}, 0xE728), 1.44},
        // A track cut short counts up to its last whole event.
        LengthCase{"damagedTrack", midiFile({kNoteFor960 + bytes({0x83})}), 1.0},
        LengthCase{"notMidi", "RIFF0000WAVEfmt ", std::nullopt},
        LengthCase{"noDivision", midiFile({kEnd}, 0), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
