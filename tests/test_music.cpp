/*
 * Checks the game's music from the choice of a track to the samples that come out. The playlist
 * draws from a random generator whose state the tests share, so they seed it before they pick.
 * MIDI files, sound and damaged, are built in memory and go either straight to the structure check
 * or, through a temporary folder, to Music. There a recording device takes the synthesizer's
 * place: its players write their steps to one log, and the tests compare that log, or the part
 * after a mark, with the steps expected. The last test renders with a real synthesizer and
 * measures peaks.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "data/manifest.h"
#include "media/midi_check.h"
#include "media/music.h"
#include "media/music_levels.h"
#include "platform/audio/midi_synth.h"
#include "platform/audio/offline_audio.h"
#include "platform/system/random.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The first seed whose next generator value is r.
uint32_t seedGiving(int r) {
    // There is no upper limit: a value that the generator never gives first would keep this
    // running for ever.
    for (uint32_t seed = 0;; ++seed) {
        seedRandom(seed);
        if (nextRandom() == r) {
            // The trial draw used the value up, so the seed is set again and the caller's next
            // draw is r.
            seedRandom(seed);
            return seed;
        }
    }
}

// The manifest's stage tracks, in its order.
const std::vector<std::string> kStageTracks(kPlaylist.begin(), kPlaylist.end());

TEST(Playlist, LowestDrawTakesTheFirstTrackAndKeepsTheOthersInOrder) {
    Playlist playlist;
    playlist.RefillPlaylist();
    seedRandom(seedGiving(0));
    EXPECT_EQ(playlist.PickTrack(), kStageTracks.front());
    EXPECT_EQ(playlist.entries(), std::vector<std::string>(kStageTracks.begin() + 1, kStageTracks.end()));
}

TEST(Playlist, HighestDrawTakesTheLastTrack) {
    Playlist playlist;
    playlist.RefillPlaylist();
    // The top of the draw's range must lead to the last entry and not to one past it.
    seedRandom(seedGiving(32767));
    EXPECT_EQ(playlist.PickTrack(), kStageTracks.back());
    EXPECT_EQ(playlist.entries(), std::vector<std::string>(kStageTracks.begin(), kStageTracks.end() - 1));
}

TEST(Playlist, FivePicksBetweenRefillsAreAllDifferent) {
    for (uint32_t seed : {1u, 42u, 1234u, 99999u}) {
        seedRandom(seed);
        Playlist playlist;
        playlist.RefillPlaylist();
        std::set<std::string> picked;
        for (int i = 0; i < 5; ++i) {
            auto track = playlist.PickTrack();
            ASSERT_TRUE(track);
            EXPECT_TRUE(std::count(kStageTracks.begin(), kStageTracks.end(), *track)) << *track;
            picked.insert(*track);
        }
        EXPECT_EQ(picked.size(), 5u) << "seed " << seed;
        EXPECT_EQ(playlist.entries().size(), kStageTracks.size() - 5);
    }
}

// A playlist that was never filled and one that has been picked bare both give no track: PickTrack
// does not refill it by itself.
TEST(Playlist, AnEmptyPlaylistGivesNoTrack) {
    Playlist playlist;
    EXPECT_FALSE(playlist.PickTrack());
    playlist.RefillPlaylist();
    for (size_t i = 0; i < kStageTracks.size(); ++i) ASSERT_TRUE(playlist.PickTrack());
    EXPECT_FALSE(playlist.PickTrack());
}

// A one-note standard MIDI file: the note lasts a quarter second, the track half a second.
std::string oneNoteMidi() {
    // Lengths are passed because the bytes hold zeros, at which a plain literal would end. 0x81
    // 0x70 is 1 * 128 + 112 = 240 ticks; at 480 ticks a quarter and the default 120 beats a minute
    // that is 0.25 s.
    const std::string track = std::string("\x00\xC0\x00", 3)             // piano
                              + std::string("\x00\x90\x3C\x64", 4)       // note on, middle C
                              + std::string("\x81\x70\x80\x3C\x00", 5)   // 240 ticks later: off
                              + std::string("\x81\x70\xFF\x2F\x00", 5);  // end of track
    // A chunk's length has four bytes, high byte first. The literal below gives three zeros and
    // this is the last byte, 17 here, so the track has to stay short enough for one byte.
    const char len = char(track.size());
    return std::string("MThd\0\0\0\x06\0\0\0\x01\x01\xE0", 14) + std::string("MTrk\0\0\0", 7) + len + track;
}

// A standard MIDI file of the given tracks' contents, with a header that says tracks.
std::string midiOf(const std::vector<std::string>& bodies, int tracks = -1) {
    if (tracks < 0) tracks = int(bodies.size());
    // Count and lengths are stored high byte first: a count of 65535 becomes FF FF, whatever
    // number of bodies follows.
    std::string file = std::string("MThd\0\0\0\x06\0\x01", 10) + char(tracks >> 8) + char(tracks & 0xFF) + "\x01\xE0";
    for (const std::string& body : bodies) {
        const uint32_t n = uint32_t(body.size());
        file += "MTrk" + std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)} + body;
    }
    return file;
}
const std::string kEnd("\x00\xFF\x2F\x00", 4);
// Note on, then off 0x60 = 96 ticks later. There is no end of track in it, so a sound file needs
// kEnd behind it, and it leaves 0x80 as the running status.
const std::string kNote("\x00\x90\x3C\x64\x60\x80\x3C\x00", 8);

// fault is compared whole with the message from checkMidiFile, so a change of wording there has to
// be made here too. bytes is a std::string because the files hold zeros.
struct MidiCase {
    const char* name;
    std::string bytes;
    const char* fault;  // "" when the file is sound
};

void PrintTo(const MidiCase& c, std::ostream* os) { *os << c.name; }

class MidiStructure : public ::testing::TestWithParam<MidiCase> {};

TEST_P(MidiStructure, IsCheckedBeforeTheSynthesizerGetsIt) {
    const MidiCase& c = GetParam();
    std::string why;
    const auto* bytes = reinterpret_cast<const uint8_t*>(c.bytes.data());
    EXPECT_EQ(checkMidiFile(bytes, c.bytes.size(), why), *c.fault == 0) << why;
    EXPECT_EQ(why, c.fault);
}

// The running-status case puts data bytes without a status behind kNote, so they go on under its
// 0x80. The extra chunk goes in at 14, right behind the header, and its literal is split because
// \x02ab would be read as one hexadecimal escape. The short files claim more than they hold: a
// header of 0x10 = 16 bytes with 6 there, a track with 2 of its 4 bytes, a meta event of 0x7F =
// 127 bytes with 4 left. Of 65535 tracks with one present, track 2 is the first missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, MidiStructure,
    ::testing::Values(MidiCase{"OneNote", oneNoteMidi(), ""},
                      MidiCase{"RunningStatusAndTwoTracks",
                               midiOf({kNote + std::string("\x00\x3E\x64\x60\x3E\x00", 6) + kEnd, kEnd}), ""},
                      MidiCase{"OtherChunksAreSkipped",
                               midiOf({kEnd}).insert(14, std::string("XFIR\0\0\0\x02"
                                                                     "ab",
                                                                     10)),
                               ""},
                      MidiCase{"BytesAfterTheEndOfTrackAreIgnored", midiOf({kEnd + "junk"}), ""},
                      MidiCase{"NotMidi", "RIFF0000WAVEfmt ", "not a standard MIDI file"},
                      MidiCase{"HeaderCutShort", std::string("MThd\0\0\0\x10\0\0\0\x01\x01\xE0", 14),
                               "the header chunk is cut short"},
                      MidiCase{"NoTracks", midiOf({}, 0), "no tracks"},
                      MidiCase{"TracksThatAreNotThere", midiOf({kEnd}, 65535), "track 2 of 65535 is missing"},
                      MidiCase{"TrackLongerThanTheFile", midiOf({kEnd}).substr(0, 14 + 8 + 2),
                               "track 1 of 1 runs past the end of the file"},
                      MidiCase{"NumberOfFiveBytes", midiOf({std::string("\x81\x82\x83\x84\x05", 5) + kEnd}),
                               "track 1 of 1: a variable-length number longer than four bytes"},
                      MidiCase{"NumberCutShort", midiOf({std::string("\x81", 1)}),
                               "track 1 of 1: a variable-length number is cut short"},
                      MidiCase{"MetaLengthPastTheTrack", midiOf({std::string("\x00\xFF\x03\x7F", 4) + kEnd}),
                               "track 1 of 1: a meta event runs past the track"},
                      MidiCase{"NoEndOfTrack", midiOf({kNote}), "track 1 of 1: no end-of-track event"},
                      MidiCase{"DataByteWithoutStatus", midiOf({std::string("\x00\x3C\x64", 3) + kEnd}),
                               "track 1 of 1: a data byte with no status before it"},
                      MidiCase{"ChannelMessageCutShort", midiOf({std::string("\x00\x90\x3C", 3)}),
                               "track 1 of 1: a channel message is cut short"},
                      MidiCase{"UnreadableChunkName", midiOf({kEnd}).replace(14, 4, "\x01\x02\x03\x04"),
                               "track 1 of 1: a chunk with an unreadable name"}),
    [](const auto& info) { return std::string(info.param.name); });

// The cases above run as Cases/MidiStructure, so this plain test can use the same word without
// clashing with their fixture.
TEST(MidiStructure, EveryGeneratedTrackIsSound) {
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(ORQ_DATA_DIR)) {
        if (entry.path().extension() != ".mid") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses keep this from being read as the declaration of a function.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string why;
        EXPECT_TRUE(checkMidiFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), why))
            << entry.path().filename() << ": " << why;
        ++checked;
    }
    // Without the count, a folder with no .mid file would pass. The number has to follow when
    // tracks are added or removed.
    EXPECT_EQ(checked, 13);
}

// A device that writes down what its players are asked.
struct RecordingAudio : AudioDevice {
    // log and level are references into the device, so what a player did can still be read after
    // it is deleted, and the device has to outlive its players.
    struct Player : MidiPlayer {
        Player(std::vector<std::string>& log, float& level) : log(log), level(level) { log.push_back("new"); }
        ~Player() override { log.push_back("delete"); }
        // Accepts whatever it is given, so a load that fails in these tests was refused before it
        // came to the player.
        bool load(const uint8_t*, size_t size) override {
            log.push_back("load " + std::to_string(size));
            return true;
        }
        void play(int plays) override { log.push_back("play " + std::to_string(plays)); }
        void stop() override { log.push_back("stop"); }
        void setLevel(float gain) override { level = gain; }
        std::vector<std::string>& log;
        float& level;
    };

    int addSound(const PcmFormat&, const uint8_t*, size_t) override { return -1; }
    void restartSound(int) override {}
    void removeSound(int) override {}
    bool hasSynth() const override { return synth; }
    std::unique_ptr<MidiPlayer> newMidiPlayer() override { return std::make_unique<Player>(log, level); }
    bool audible() const override { return false; }
    std::string soundFont() const override { return font; }

    bool synth = true;
    std::string font;
    float level = 1;  // the last player's
    std::vector<std::string> log;
};

struct MusicSteps : ::testing::Test {
    void SetUp() override {
        track = dir.write("track.mid", oneNoteMidi());
        music.setDevice(&audio);
    }
    // PlayMusic, with what it wrote on standard output.
    int play(const std::string& file, std::string& said) {
        testing::internal::CaptureStdout();
        const int result = music.PlayMusic(file);
        said = testing::internal::GetCapturedStdout();
        return result;
    }
    std::vector<std::string> logSince(size_t from) const {
        return std::vector<std::string>(audio.log.begin() + long(from), audio.log.end());
    }

    // Members are destroyed from the last up: music goes first, so a player that it still holds
    // can write its "delete" into audio's log while that exists.
    TempDir dir;
    std::string track;
    RecordingAudio audio;
    Music music;
};

using Log = std::vector<std::string>;

TEST_F(MusicSteps, ATrackPlaysOnAFreshPlayer201Times) {
    std::string said;
    EXPECT_EQ(play(track, said), 0);
    EXPECT_EQ(said, "");
    EXPECT_EQ(audio.log, (Log{"new", "load " + std::to_string(oneNoteMidi().size()), "play 201"}));
    EXPECT_TRUE(music.hasPlayer());
    EXPECT_TRUE(music.hasTrack());
}

TEST_F(MusicSteps, ATrackPlaysAtTheLevelTheLoadedSoundFontGivesIt) {
    const std::string boss = dir.write("battle2.mid", oneNoteMidi());
    std::string said;
    for (const char* font : {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2"}) {
        audio.font = font;
        // Cleared so that a missing setLevel call would show as 0. The font changes between plays
        // on the same Music, so the gain has to be worked out anew for each.
        audio.level = 0;
        ASSERT_EQ(play(boss, said), 0);
        EXPECT_FLOAT_EQ(audio.level, trackGain(font, "battle2.mid")) << font;
    }
    // If both fonts had the same trim, the loop above could not show that the font matters.
    EXPECT_NE(trackTrimDb(SoundFontKind::FluidR3, "battle2.mid"), trackTrimDb(SoundFontKind::TimGM6mb, "battle2.mid"));
    // A track the table does not know plays as its file says.
    ASSERT_EQ(play(track, said), 0);
    EXPECT_FLOAT_EQ(audio.level, 1.0f);
}

TEST_F(MusicSteps, AHeldTrackWaitsAndOneReplacedMeanwhileIsNeverPlayed) {
    const std::string title = dir.write("title.mid", oneNoteMidi());
    const std::string load = "load " + std::to_string(oneNoteMidi().size());
    std::string said;
    music.holdNextTrack();
    ASSERT_EQ(play(track, said), 0);
    EXPECT_TRUE(music.holdingTrack());
    ASSERT_EQ(play(title, said), 0);  // only the one after the hold plays
    EXPECT_FALSE(music.holdingTrack());
    music.releaseHeldTrack();
    EXPECT_EQ(audio.log, (Log{"new", load, "delete", "new", load, "play 201"}));

    // Released before anything replaces it, the held track starts then.
    const size_t mark = audio.log.size();
    music.holdNextTrack();
    ASSERT_EQ(play(track, said), 0);
    // A hold puts off the start alone: the old player is already gone and the file is loaded.
    EXPECT_EQ(logSince(mark), (Log{"delete", "new", load}));
    music.releaseHeldTrack();
    // The second release must not start the track again.
    music.releaseHeldTrack();
    EXPECT_EQ(logSince(mark), (Log{"delete", "new", load, "play 201"}));
}

TEST(MusicLevels, TheSoundFontIsToldByItsFileName) {
    struct Case {
        const char* file;
        SoundFontKind kind;
    };
    // Both kinds of path separator are covered, and a name that is not known falls back to
    // FluidR3.
    for (const Case& c : {Case{"/usr/share/sounds/sf2/TimGM6mb.sf2", SoundFontKind::TimGM6mb},
                          Case{"C:\\orq\\TimGM6mb.sf2", SoundFontKind::TimGM6mb},
                          Case{"/usr/share/sounds/sf2/FluidR3_GM.sf2", SoundFontKind::FluidR3},
                          Case{"/opt/fonts/MyOwn.sf2", SoundFontKind::FluidR3}, Case{"", SoundFontKind::FluidR3}}) {
        EXPECT_EQ(soundFontKindOf(c.file), c.kind) << c.file;
    }
}

TEST_F(MusicSteps, StopMusicReleasesTheTrackAndASecondStopDoesNothing) {
    std::string said;
    play(track, said);
    const size_t mark = audio.log.size();
    music.StopMusic();
    EXPECT_EQ(logSince(mark), (Log{"stop", "delete"}));
    EXPECT_FALSE(music.hasPlayer());
    music.StopMusic();
    EXPECT_EQ(logSince(mark), (Log{"stop", "delete"}));
}

// The player outlives a failed load. A stop with a track loaded releases the player, but here it
// stays for ShutdownMusic, which deletes it without a second stop.
TEST_F(MusicSteps, AMissingFileLeavesThePlayerWithoutATrack) {
    std::string said;
    EXPECT_NE(play((dir.path / "none.mid").string(), said), 0);
    EXPECT_EQ(said, "エラー？\n");
    EXPECT_TRUE(music.hasPlayer());
    EXPECT_FALSE(music.hasTrack());
    // Stopping then only stops; the player stays until shutdown.
    const size_t mark = audio.log.size();
    music.StopMusic();
    EXPECT_EQ(logSince(mark), (Log{"stop"}));
    EXPECT_TRUE(music.hasPlayer());
    EXPECT_EQ(music.ShutdownMusic(), 0);
    EXPECT_EQ(logSince(mark), (Log{"stop", "delete"}));
    EXPECT_FALSE(music.hasPlayer());
}

TEST_F(MusicSteps, AFileThatIsNotMidiFailsToLoad) {
    std::string said;
    EXPECT_NE(play(dir.write("bad.mid", "RIFF0000WAVE"), said), 0);
    EXPECT_EQ(said, "エラー？\n");
    EXPECT_FALSE(music.hasTrack());
}

TEST_F(MusicSteps, ADamagedTrackNeverReachesThePlayerAndIsNamedOnce) {
    // The 39 bytes are cut to 30: 14 of header and 8 of chunk head leave 8 of the track's 17
    // bytes.
    const std::string file = dir.write("cut.mid", oneNoteMidi().substr(0, 30));
    for (int time = 0; time < 2; ++time) {
        std::string said;
        testing::internal::CaptureStderr();
        EXPECT_EQ(play(file, said), Music::kCannotLoad);
        const std::string named = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, "エラー？\n");
        // Standard error names the file on the first try alone, while the message on standard
        // output comes both times.
        EXPECT_EQ(named, time == 0
                             ? "orq: cannot play music \"" + file + "\": track 1 of 1 runs past the end of the file\n"
                             : "");
    }
    EXPECT_EQ(std::count(audio.log.begin(), audio.log.end(), "new"), 2);
    for (const std::string& step : audio.log) EXPECT_EQ(step.rfind("load", 0), std::string::npos) << step;
}

// The refusal comes before a player is asked for, and with a message other than the one for a file
// that does not load.
TEST_F(MusicSteps, WithoutASynthesizerNothingIsMade) {
    audio.synth = false;
    std::string said;
    EXPECT_NE(play(track, said), 0);
    EXPECT_EQ(said, "エラーです\n");
    EXPECT_TRUE(audio.log.empty());
    EXPECT_FALSE(music.hasPlayer());
}

TEST_F(MusicSteps, ShutdownWithNothingLoadedReturns0) {
    EXPECT_EQ(music.ShutdownMusic(), 0);
    EXPECT_TRUE(audio.log.empty());
    music.StopMusic();
    EXPECT_TRUE(audio.log.empty());
}

TEST_F(MusicSteps, ANewTrackReplacesOneStillPlaying) {
    std::string said;
    play(track, said);
    const size_t mark = audio.log.size();
    play(track, said);
    // The old player is deleted with no stop in front of it, and before the new one is made.
    EXPECT_EQ(logSince(mark).front(), "delete");
    EXPECT_EQ(logSince(mark).back(), "play 201");
}

// Peak sample of out[from, to) in frames.
int peak(const std::vector<int16_t>& out, int from, int to) {
    // The samples are stereo pairs, so frame i lies at 2i and 2i + 1.
    int p = 0;
    for (int i = from * 2; i < to * 2; ++i) p = std::max(p, std::abs(int(out[size_t(i)])));
    return p;
}

TEST(MusicSynthesis, AGeneratedTrackSoundsThroughTheSoundFontAndRepeats) {
    if (findSoundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    auto synth = MidiSynth::create();
    ASSERT_TRUE(synth);
    ASSERT_TRUE(synth->hasSoundFont());
    OfflineAudio audio(std::move(synth));
    Music music;
    music.setDevice(&audio);
    TempDir dir;
    ASSERT_EQ(music.PlayMusic(dir.write("note.mid", oneNoteMidi())), 0);

    const int second = 44100;
    std::vector<int16_t> out(size_t(2 * second) * 2);
    // The 88200 frames make 172 blocks of 512 and a last one of 136, which the min keeps inside
    // the buffer.
    for (int done = 0; done < 2 * second; done += 512)
        audio.render(out.data() + size_t(done) * 2, std::min(512, 2 * second - done));
    EXPECT_GT(peak(out, 0, second / 4), 1000);
    // The half-second track has come round again by its fourth play.
    EXPECT_GT(peak(out, 3 * second / 2, 3 * second / 2 + second / 4), 1000);

    // Stopping silences the note at once, even in the middle of it.
    music.StopMusic();
    std::vector<int16_t> after(size_t(second / 2) * 2);
    audio.render(after.data(), second / 2);
    // The first tenth of a second is left out, so a short dying tail is allowed. After it the peak
    // has to be under 50, against more than 1000 while the note played.
    EXPECT_LT(peak(after, second / 10, second / 2), 50);
}

}  // namespace
