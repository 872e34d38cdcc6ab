// The SoundFont loads on a thread of its own while the game starts: whatever
// the game does with its music meanwhile ends as it would have with the font
// already in, and a track playing by then starts from its beginning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "media/music.h"
#include "platform/audio/midi_synth.h"
#include "platform/audio/offline_audio.h"
#include "support/temp_dir.h"

namespace {

constexpr int kRate = 44100;

// A lock the test holds: the loader can read the whole SoundFont but not
// finish, so everything done meanwhile is done while the font is still loading.
struct HeldLock {
    std::recursive_mutex mutex;
    AudioLock lock() {
        return {[](void* m) { static_cast<std::recursive_mutex*>(m)->lock(); },
                [](void* m) { static_cast<std::recursive_mutex*>(m)->unlock(); }, &mutex};
    }
};

// A standard MIDI file of one track: piano, then body, then its end.
std::string midiTrack(const std::string& body) {
    const std::string track = std::string("\x00\xC0\x00", 3) + body + std::string("\x00\xFF\x2F\x00", 4);
    return std::string("MThd\0\0\0\x06\0\0\0\x01\x01\xE0", 14) + std::string("MTrk\0\0\0", 7) + char(track.size()) +
           track;
}
// Middle C from the first tick for half a second.
const std::string kNote = midiTrack(std::string("\x00\x90\x3C\x64\x83\x60\x80\x3C\x00", 9));
// Half a second without a note.
const std::string kRest = midiTrack(std::string("\x83\x60\xB0\x07\x64", 5));

int peak(const std::vector<int16_t>& out, int from, int to) {
    int p = 0;
    for (int i = from * 2; i < to * 2; ++i) p = std::max(p, std::abs(int(out[size_t(i)])));
    return p;
}

enum class Step { PlayNote, PlayRest, Stop, Shutdown, FontIn };

struct LoadingCase {
    const char* name;
    std::vector<Step> steps;
    bool sounds;  // the note is heard at once after the last step
};

void PrintTo(const LoadingCase& c, std::ostream* os) { *os << c.name; }

class WhileTheSoundFontLoads : public ::testing::TestWithParam<LoadingCase> {};

TEST_P(WhileTheSoundFontLoads, TheMusicEndsInTheStateAskedFor) {
    if (findSoundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    TempDir dir;
    const std::string note = dir.write("note.mid", kNote), rest = dir.write("rest.mid", kRest);

    HeldLock held;
    held.mutex.lock();
    bool holding = true;
    auto synth = MidiSynth::createLoadingSoundFont(held.lock());
    ASSERT_TRUE(synth);
    MidiSynth* font = synth.get();
    EXPECT_FALSE(font->hasSoundFont());
    OfflineAudio audio(std::move(synth));
    Music music;
    music.setDevice(&audio);
    const auto fontIn = [&] {
        if (holding) held.mutex.unlock();
        holding = false;
        font->waitForSoundFont();
    };
    for (Step step : GetParam().steps) {
        switch (step) {
            case Step::PlayNote: ASSERT_EQ(music.PlayMusic(note), 0); break;
            case Step::PlayRest: ASSERT_EQ(music.PlayMusic(rest), 0); break;
            case Step::Stop: music.StopMusic(); break;
            case Step::Shutdown: music.ShutdownMusic(); break;
            case Step::FontIn: fontIn(); break;
        }
    }
    fontIn();
    EXPECT_TRUE(font->hasSoundFont());

    std::vector<int16_t> out(size_t(kRate / 4) * 2);
    audio.render(out.data(), kRate / 4);
    if (GetParam().sounds) {
        // From the track's beginning: the note of its first tick is heard at once.
        EXPECT_GT(peak(out, 0, kRate / 20), 1000);
    } else {
        EXPECT_LT(peak(out, 0, kRate / 4), 50);
    }
    music.ShutdownMusic();
}

using S = Step;
INSTANTIATE_TEST_SUITE_P(
    MusicSteps, WhileTheSoundFontLoads,
    ::testing::Values(LoadingCase{"PlayedStartsOnceTheFontIsIn", {S::PlayNote}, true},
                      LoadingCase{"PlayedThenStopped", {S::PlayNote, S::Stop}, false},
                      LoadingCase{"PlayedThenShutDown", {S::PlayNote, S::Shutdown}, false},
                      LoadingCase{"ReplacedByASilentTrack", {S::PlayNote, S::PlayRest}, false},
                      LoadingCase{"ReplacingASilentTrack", {S::PlayRest, S::PlayNote}, true},
                      LoadingCase{"StoppedThenPlayedAgain", {S::PlayNote, S::Stop, S::PlayNote}, true},
                      LoadingCase{"ManyChangesInARow",
                                  {S::PlayNote, S::Stop, S::PlayRest, S::Shutdown, S::PlayRest, S::PlayNote, S::Stop,
                                   S::PlayNote},
                                  true},
                      LoadingCase{"StoppedAfterTheFontIsIn", {S::PlayNote, S::FontIn, S::Stop}, false},
                      LoadingCase{"ReplacedAfterTheFontIsIn", {S::PlayRest, S::FontIn, S::PlayNote}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The game's music drops a stopped player; one kept stays stopped too.
TEST(SoundFontLoading, APlayerStoppedWhileTheFontLoadsStaysStoppedUntilPlayedAgain) {
    if (findSoundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    HeldLock held;
    held.mutex.lock();
    auto synth = MidiSynth::createLoadingSoundFont(held.lock());
    ASSERT_TRUE(synth);
    std::unique_ptr<MidiPlayer> player = synth->newPlayer();
    ASSERT_TRUE(player);
    ASSERT_TRUE(player->load(reinterpret_cast<const uint8_t*>(kNote.data()), kNote.size()));
    player->play(3);
    player->stop();
    held.mutex.unlock();
    synth->waitForSoundFont();

    std::vector<float> out(size_t(kRate / 10) * 2);
    synth->render(out.data(), kRate / 10);
    EXPECT_LT(*std::max_element(out.begin(), out.end()), 1e-4f);
    player->play(3);
    synth->render(out.data(), kRate / 10);
    EXPECT_GT(*std::max_element(out.begin(), out.end()), 0.03f);
}

TEST(SoundFontLoading, TheMusicVolumeSetWhileTheFontLoadsHoldsOnceItIsIn) {
    if (findSoundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    HeldLock held;
    held.mutex.lock();
    auto synth = MidiSynth::createLoadingSoundFont(held.lock());
    ASSERT_TRUE(synth);
    synth->setVolume(0);
    std::unique_ptr<MidiPlayer> player = synth->newPlayer();
    ASSERT_TRUE(player);
    ASSERT_TRUE(player->load(reinterpret_cast<const uint8_t*>(kNote.data()), kNote.size()));
    player->play(3);
    held.mutex.unlock();
    synth->waitForSoundFont();

    std::vector<float> out(size_t(kRate / 10) * 2);
    synth->render(out.data(), kRate / 10);
    EXPECT_LT(*std::max_element(out.begin(), out.end()), 1e-4f);
    // The silenced note is let go; the next, as the track comes round, is heard.
    synth->setVolume(1);
    std::vector<float> later(size_t(kRate * 6 / 10) * 2);
    synth->render(later.data(), kRate * 6 / 10);
    EXPECT_GT(*std::max_element(later.begin(), later.end()), 0.03f);
}

TEST(SoundFontLoading, AFontThatFailsOrIsLeftEarlyBreaksNothing) {
    TempDir dir;
    const std::string note = dir.write("note.mid", kNote);
    // A SoundFont that is not there: the players go on in silence.
    {
        HeldLock held;
        auto synth = MidiSynth::createLoadingSoundFont(held.lock(), dir.file("gone.sf2"));
        ASSERT_TRUE(synth);
        MidiSynth* font = synth.get();
        OfflineAudio audio(std::move(synth));
        Music music;
        music.setDevice(&audio);
        ASSERT_EQ(music.PlayMusic(note), 0);
        font->waitForSoundFont();
        EXPECT_FALSE(font->hasSoundFont());
        std::vector<int16_t> out(size_t(kRate / 10) * 2);
        audio.render(out.data(), kRate / 10);
        EXPECT_EQ(peak(out, 0, kRate / 10), 0);
    }
    // The game quits while the font still loads: the synthesizer waits for it.
    if (!findSoundFont().empty()) {
        HeldLock held;
        OfflineAudio audio(MidiSynth::createLoadingSoundFont(held.lock()));
        Music music;
        music.setDevice(&audio);
        ASSERT_EQ(music.PlayMusic(note), 0);
    }
}

}  // namespace
