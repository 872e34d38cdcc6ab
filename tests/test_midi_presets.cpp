// The presets a track asks for are read from its file before it plays, so the
// synthesizer can bring their samples in off the audio thread; a channel that
// sounds before any program change plays its default, and one that never
// sounds needs nothing. And the music sounds the same whatever the tracks
// before it chose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "media/music.h"
#include "midi/midi_presets.h"
#include "platform/audio/midi_synth.h"
#include "platform/audio/offline_audio.h"
#include "support/temp_dir.h"

namespace {

std::string chunk(const char* id, const std::string& body) {
    const auto n = static_cast<uint32_t>(body.size());
    return std::string(id, 4) + char(n >> 24) + char(n >> 16) + char(n >> 8) + char(n) + body;
}

// A format-1 file of the given tracks' events (each ends with its end-of-track).
std::string midiFile(const std::vector<std::string>& tracks) {
    std::string file = chunk("MThd", std::string("\0\x01\0", 3) + char(tracks.size()) + std::string("\x01\xE0", 2));
    for (const std::string& t : tracks) file += chunk("MTrk", t + std::string("\x00\xFF\x2F\x00", 4));
    return file;
}

std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

MidiPresetUse useOf(const std::string& file) {
    return midiPresetUse(reinterpret_cast<const uint8_t*>(file.data()), file.size());
}

std::vector<int> defaults(const MidiPresetUse& use) {
    std::vector<int> channels;
    for (int c = 0; c < kMidiChannels; ++c)
        if (use.playsDefault[static_cast<size_t>(c)]) channels.push_back(c);
    return channels;
}

struct PresetCase {
    const char* name;
    std::string file;
    std::vector<MidiPreset> chosen;
    std::vector<int> playsDefault;
};

void PrintTo(const PresetCase& c, std::ostream* os) { *os << c.name; }

class PresetsOfAFile : public ::testing::TestWithParam<PresetCase> {};

TEST_P(PresetsOfAFile, AreReadBeforeItPlays) {
    const MidiPresetUse use = useOf(GetParam().file);
    EXPECT_EQ(use.chosen, GetParam().chosen);
    EXPECT_EQ(defaults(use), GetParam().playsDefault);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PresetsOfAFile,
    ::testing::Values(
        // Two channels programmed, then a note on each; drums with no program.
        PresetCase{"programsAndDefaultDrums",
                   midiFile({bytes({0, 0xC0, 56, 0, 0xC1, 33, 0, 0x90, 60, 100, 0, 0x91, 40, 100, 0, 0x99, 36, 100})}),
                   {{0, 33}, {0, 56}},
                   {9}},
        // A note sounds before its channel's program change: the default plays first.
        PresetCase{"noteBeforeProgram", midiFile({bytes({0, 0x90, 60, 100, 0x60, 0xC0, 48})}), {{0, 48}}, {0}},
        // A note-on of velocity 0 is a note off, and channels that never sound need nothing.
        PresetCase{"silentNoteIsNoNote", midiFile({bytes({0, 0x92, 60, 0, 0, 0xC3, 5})}), {{0, 5}}, {}},
        // Running status carries the notes on.
        PresetCase{"runningStatus", midiFile({bytes({0, 0x94, 60, 100, 0x10, 62, 100, 0x10, 64, 0})}), {}, {4}},
        // The bank select in front of a program change picks the bank; the drums' bank is fixed.
        PresetCase{"bankSelect",
                   midiFile({bytes({0, 0xB2, 0, 8, 0, 0xC2, 4, 0, 0xB9, 0, 3, 0, 0xC9, 16})}),
                   {{8, 4}, {kDrumBank, 16}},
                   {}},
        // Across tracks the time counts: a program change in a later track at
        // tick 0 comes before a note at tick 96 in the first.
        PresetCase{
            "programInALaterTrack", midiFile({bytes({0x60, 0x90, 60, 100}), bytes({0, 0xC0, 19})}), {{0, 19}}, {}},
        // At the same tick the earlier track is played first.
        PresetCase{
            "sameTickEarlierTrackFirst", midiFile({bytes({0, 0x90, 60, 100}), bytes({0, 0xC0, 19})}), {{0, 19}}, {0}},
        // The same preset chosen again, on another channel, is listed once.
        PresetCase{"chosenOnce", midiFile({bytes({0, 0xC0, 30, 0, 0xC3, 30, 0, 0xC0, 30})}), {{0, 30}}, {}},
        // Meta and system-exclusive events in between are stepped over.
        PresetCase{"metaAndSysEx",
                   midiFile({bytes({0, 0xFF, 0x51, 3, 7, 0xA1, 0x20, 0, 0xF0, 2, 0x7E, 0xF7, 0, 0xC1, 81})}),
                   {{0, 81}},
                   {}}));

TEST(PresetsOfAFile, ADamagedFileGivesWhatCameBeforeTheDamage) {
    const std::string whole = midiFile({bytes({0, 0xC0, 56, 0, 0x90, 60, 100, 0, 0xC1, 33})});
    // Cut inside the last program change's event, and a track length past the file's end.
    std::string cut = whole.substr(0, whole.size() - 6);
    const MidiPresetUse use = useOf(cut);
    EXPECT_EQ(use.chosen, (std::vector<MidiPreset>{{0, 56}}));
    EXPECT_TRUE(defaults(use).empty());
    for (size_t n = 0; n < whole.size(); ++n) useOf(whole.substr(0, n));  // no read past the end, under the sanitizers
    EXPECT_TRUE(useOf("not a MIDI file at all").chosen.empty());
    // A data byte with its high bit set is damage too, not a program or bank past 127.
    const MidiPresetUse high = useOf(midiFile({bytes({0, 0xC0, 20, 0, 0xC1, 0x85, 0, 0xB2, 0, 0x90, 0, 0xC2, 3})}));
    EXPECT_EQ(high.chosen, (std::vector<MidiPreset>{{0, 20}}));
}

TEST(PresetsOfAFile, DefaultsAreThePianoAndTheStandardKit) {
    EXPECT_EQ(defaultPreset(0), (MidiPreset{0, 0}));
    EXPECT_EQ(defaultPreset(15), (MidiPreset{0, 0}));
    EXPECT_EQ(defaultPreset(kDrumChannel), (MidiPreset{kDrumBank, 0}));
}

// A channel the track before programmed plays its default again in a track
// that gives it no program: as after a track that chose the defaults themselves.
TEST(MusicSynthesis, ATrackSoundsTheSameWhateverTheTrackBeforeChose) {
    if (findSoundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    TempDir dir;
    const auto before = [&](int program, int kit) {
        return dir.write("before" + std::to_string(program) + ".mid",
                         midiFile({bytes({0, 0xC0, program, 0, 0xC9, kit, 0, 0x90, 60, 100, 0, 0x99, 38, 100, 0x83,
                                          0x60, 0x80, 60, 0})}));
    };
    const std::string plain =
        dir.write("plain.mid", midiFile({bytes({0, 0x90, 64, 100, 0, 0x99, 36, 100, 0x83, 0x60, 0x80, 64, 0})}));
    const auto render = [&](const std::string& first) {
        OfflineAudio audio(MidiSynth::create());
        Music music;
        music.setDevice(&audio);
        std::vector<int16_t> out(44100 * 2);
        music.PlayMusic(first);
        audio.render(out.data(), 4410);
        music.StopMusic();
        audio.render(out.data(), 44100);  // what rings dies away
        music.PlayMusic(plain);
        audio.render(out.data(), 22050);
        return out;
    };
    const std::vector<int16_t> afterDefaults = render(before(0, 0));
    ASSERT_GT(*std::max_element(afterDefaults.begin(), afterDefaults.end()), 1000) << "the default presets sound";
    const std::vector<int16_t> other = render(before(48, 25));
    int peak = 0, worst = 0;
    for (size_t i = 0; i < other.size(); ++i) {
        peak = std::max(peak, std::abs(int(afterDefaults[i])));
        worst = std::max(worst, std::abs(other[i] - afterDefaults[i]));
    }
    // What differs is the reverberation's last trace of the track before.
    EXPECT_LT(worst, peak / 100) << "largest difference " << worst << " against a peak of " << peak;
}

}  // namespace
