// Played live, the synthesizer is shared by three threads: the game's changes
// tracks, the audio thread renders, and the SoundFont loads on one of its own
// at start. Many quick changes of the game's own tracks while another thread
// renders must leave the music playing; under the sanitizers (and under
// valgrind's thread checkers) no thread's access to the synthesizer, its
// players or its samples meets another's unguarded. FluidSynth itself is not
// instrumented: a write of its past its memory shows in a build without the
// sanitizers (glibc's heap checks abort) or under valgrind's memcheck.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "midi/midi_reader.h"
#include "platform/audio/midi_synth.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 512;  // frames the sound card asks for at a time

struct Track {
    std::string name;
    std::vector<uint8_t> bytes;
};

std::vector<Track> gameTracks() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(ORQ_DATA_DIR))
        if (entry.path().extension() == ".mid") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<Track> tracks;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        tracks.push_back(
            {file.filename().string(), {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
    }
    return tracks;
}

// The sound card's side: renders block after block under the lock, as SDL's
// callback does under the device's.
class AudioThread {
public:
    AudioLock lock() {
        return {[](void* m) { static_cast<std::recursive_mutex*>(m)->lock(); },
                [](void* m) { static_cast<std::recursive_mutex*>(m)->unlock(); }, &mutex_};
    }
    void start(MusicSource& music) {
        thread_ = std::thread([this, &music] {
            std::vector<float> out(size_t{kBlock} * 2);
            while (!stop_) {
                {
                    std::lock_guard guard(mutex_);
                    music.render(out.data(), kBlock);
                }
                ++blocks_;
                // Faster than a sound card, but the lock is left free between blocks.
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    }
    void finish() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    ~AudioThread() { finish(); }
    long blocks() const { return blocks_; }

private:
    std::recursive_mutex mutex_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<long> blocks_{0};
};

float peakOf(MusicSource& music, int frames) {
    std::vector<float> out(size_t{kBlock} * 2);
    float peak = 0;
    for (int done = 0; done < frames; done += kBlock) {
        music.render(out.data(), kBlock);
        for (float v : out) peak = std::max(peak, std::abs(v));
    }
    return peak;
}

struct ChangeCase {
    const char* name;
    SampleLoading loading;
    bool fontInFirst;  // the changes begin once the SoundFont is in, or at once
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class QuickTrackChanges : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(QuickTrackChanges, WhileAnotherThreadRendersLeaveTheMusicPlaying) {
    if (findSoundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    const std::vector<Track> tracks = gameTracks();
    ASSERT_FALSE(tracks.empty());

    AudioThread audio;
    auto synth = MidiSynth::createLoadingSoundFont(audio.lock(), "", GetParam().loading);
    ASSERT_TRUE(synth);
    if (GetParam().fontInFirst) synth->waitForSoundFont();
    audio.start(*synth);

    // The game's steps at a change (its music drops the old player, then
    // hands a fresh one the file), at random moments: sometimes before a
    // block is rendered, sometimes well into the track.
    std::mt19937 random(7);
    std::unique_ptr<MidiPlayer> player;
    constexpr int kChanges = 40;
    for (int change = 0; change < kChanges; ++change) {
        player.reset();
        player = synth->newPlayer();
        ASSERT_TRUE(player);
        const std::vector<uint8_t>& track = tracks[random() % tracks.size()].bytes;
        ASSERT_TRUE(player->load(track.data(), track.size()));
        player->setLevel(1);
        player->play(201);
        if (random() % 4 == 0) {
            player->stop();
            player->play(201);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 8000));
    }
    synth->waitForSoundFont();
    const std::vector<uint8_t>& last = tracks.front().bytes;
    player.reset();
    player = synth->newPlayer();
    ASSERT_TRUE(player->load(last.data(), last.size()));
    player->play(201);
    audio.finish();
    EXPECT_GT(audio.blocks(), 0);

    // The music goes on from here on this thread alone: the last track sounds.
    EXPECT_GT(peakOf(*synth, 4 * kRate), 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Loadings, QuickTrackChanges,
    ::testing::Values(ChangeCase{"SamplesAsChosen", SampleLoading::AsChosen, true},
                      ChangeCase{"SamplesAsChosenWhileTheFontLoads", SampleLoading::AsChosen, false},
                      ChangeCase{"SamplesAllAtOnce", SampleLoading::AllAtOnce, true},
                      ChangeCase{"SamplesAllAtOnceWhileTheFontLoads", SampleLoading::AllAtOnce, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A stopped track played again starts from its beginning, and the audio
// thread goes on rendering in between: FluidSynth's player is never left
// stopped for it (its first callback after a stop writes past its memory).
TEST(LivePlayers, AStoppedTrackPlayedAgainStartsFromItsBeginning) {
    if (findSoundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    auto synth = MidiSynth::create();
    ASSERT_TRUE(synth);
    // Middle C for 0.3 s at its start, then 1.7 s of rest.
    const std::string track = std::string("\x00\xC0\x00\x00\x90\x3C\x64\x82\x20\x80\x3C\x00\x8C\x60\xB0\x07\x64", 17) +
                              std::string("\x00\xFF\x2F\x00", 4);
    const std::string file = std::string("MThd\0\0\0\x06\0\0\0\x01\x01\xE0MTrk\0\0\0", 21) + char(track.size()) + track;
    std::unique_ptr<MidiPlayer> player = synth->newPlayer();
    ASSERT_TRUE(player->load(reinterpret_cast<const uint8_t*>(file.data()), file.size()));
    player->play(1);
    EXPECT_GT(peakOf(*synth, kRate / 4), 0.02f);
    peakOf(*synth, kRate);  // into the rest
    player->stop();
    EXPECT_TRUE(player->finished());
    EXPECT_LT(peakOf(*synth, kRate / 2), 1e-3f);
    player->play(1);
    EXPECT_FALSE(player->finished());
    EXPECT_GT(peakOf(*synth, kRate / 4), 0.02f) << "the note of its first tick";
}

// The channels a track sounds or programs, from its file.
std::array<bool, kMidiChannels> channelsTouched(const std::vector<uint8_t>& file) {
    constexpr uint8_t kProgramChange = 0xC0;
    std::array<bool, kMidiChannels> touched{};
    forEachMidiEvent(file.data(), file.size(), [&touched](const MidiEvent& e) {
        if (e.status >= kMidiSysEx) return;
        const uint8_t kind = e.status & 0xF0;
        const bool sounds = kind == kMidiNoteOn && e.length == 2 && e.data[1] != 0;
        if (sounds || kind == kProgramChange) touched[static_cast<size_t>(e.status & 0x0F)] = true;
    });
    return touched;
}

// One track after another, each a few seconds in: a channel the playing
// track neither sounds nor programs holds no preset, whatever the tracks
// before it held there, so their samples (the piano's, mostly) are let go.
TEST(LiveMusicChannels, AChannelTheTrackLeavesAloneHoldsNoPreset) {
    if (findSoundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    auto synth = MidiSynth::create();
    ASSERT_TRUE(synth);
    ASSERT_TRUE(synth->hasSoundFont());
    std::vector<Track> tracks = gameTracks();
    ASSERT_FALSE(tracks.empty());
    // The ending first: its piano is let go by every track after it.
    std::stable_partition(tracks.begin(), tracks.end(), [](const Track& t) { return t.name == "ENDING.mid"; });
    for (const Track& track : tracks) {
        std::unique_ptr<MidiPlayer> player = synth->newPlayer();
        ASSERT_TRUE(player->load(track.bytes.data(), track.bytes.size()));
        player->play(1);
        peakOf(*synth, 3 * kRate);
        const auto touched = channelsTouched(track.bytes);
        const auto held = synth->channelPresets();
        for (int c = 0; c < kMidiChannels; ++c) {
            if (!touched[static_cast<size_t>(c)]) {
                EXPECT_FALSE(held[static_cast<size_t>(c)]) << track.name << ", channel " << c + 1;
            }
        }
    }
}

}  // namespace
