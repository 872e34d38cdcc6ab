// The real sound device, through SDL's disk driver into a file of the test's
// own: an effect converts beside the start-up, and one played the moment it
// is added is still heard whole, from its first sample; the music comes from
// the path asked for and the data allows.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"
#include "support/temp_dir.h"

namespace {

// Sets an environment variable for the test's lifetime.
struct Env {
    Env(const char* name, const std::string& value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old, had_ = true;
        setenv(name, value.c_str(), 1);
    }
    ~Env() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(SoundDevice, AnEffectPlayedAsSoonAsItIsAddedIsHeardWhole) {
    TempDir dir;
    const std::string out = dir.file("audio.raw");
    Env driver("SDL_AUDIODRIVER", "disk"), file("SDL_DISKAUDIOFILE", out);
    // A tenth of a second of a loud 441 Hz tone, mono at 22.05 kHz: it is resampled.
    constexpr int kRate = 22050, kFrames = kRate / 10;
    std::vector<uint8_t> pcm;
    for (int i = 0; i < kFrames; ++i) {
        const auto v = static_cast<int16_t>(20000 * std::sin(2 * M_PI * 441 * i / kRate));
        pcm.push_back(static_cast<uint8_t>(v & 0xFF));
        pcm.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
    const PcmFormat format{1, kRate, kRate * 2, 2, 16};
    {
        auto device = openAudioDevice(dir.file("no-soundfont.sf2"));
        ASSERT_TRUE(device->audible()) << "SDL's disk driver did not open";
        device->setVolumes(1, 1);
        const int sound = device->addSound(format, pcm.data(), pcm.size());
        ASSERT_GE(sound, 0);
        device->restartSound(sound);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    const std::string written = readWholeFile(out);
    const auto* samples = reinterpret_cast<const int16_t*>(written.data());
    const size_t count = written.size() / 2;
    // Loud stereo frames, from the first to the last.
    size_t first = count, last = 0;
    for (size_t i = 0; i < count; ++i) {
        if (std::abs(samples[i]) < 2000) continue;
        first = std::min(first, i / 2);
        last = i / 2;
    }
    ASSERT_LT(first, last) << "the effect was not heard (" << count / 2 << " frames written)";
    const double heard = double(last - first + 1) / kAudioRate;
    EXPECT_NEAR(heard, 0.1, 0.005) << "seconds of the tone heard";
}

TEST(SoundDevice, AFormatItCannotPlayIsRefusedAtOnce) {
    TempDir dir;
    Env driver("SDL_AUDIODRIVER", "disk"), file("SDL_DISKAUDIOFILE", dir.file("audio.raw"));
    auto device = openAudioDevice(dir.file("no-soundfont.sf2"));
    ASSERT_TRUE(device->audible());
    const uint8_t bytes[12] = {};
    EXPECT_EQ(device->addSound(PcmFormat{1, 22050, 66150, 3, 24}, bytes, sizeof bytes), -1);
    EXPECT_EQ(device->addSound(PcmFormat{0, 22050, 0, 0, 16}, bytes, sizeof bytes), -1);
}

// Where no sound device opens, the sound library's own error lines (ALSA
// prints eight where there is no sound card) stay off standard error: the
// game's one line says it. A device ALSA does not know stands for the
// missing card on any machine.
TEST(SoundDevice, NoDeviceLeavesOutTheSoundLibrarysOwnErrors) {
    Env driver("SDL_AUDIODRIVER", "alsa"), device("AUDIODEV", "orq_no_such_device");
    testing::internal::CaptureStderr();
    auto audio = openAudioDevice("");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(audio->audible());
    EXPECT_EQ(said.find("ALSA lib"), std::string::npos) << said;
}

// Rendered music is the default; live synthesis is played when asked for, for
// a SoundFont of the player's own, or when the data has no renderings (a
// build that found no SoundFont makes an empty folder). A track the
// renderings do not hold as the build recorded them is played live too.
// Each case says why the music is live.
enum class Renderings { None, EmptyFolder, Some };

struct MusicPathCase {
    const char* name;
    Renderings renderings;
    MusicPath path;
    bool soundFont;
    bool live;
    const char* said = "";  // why it plays live, on standard error
};

void PrintTo(const MusicPathCase& c, std::ostream* os) { *os << c.name; }

class MusicPathChosen : public ::testing::TestWithParam<MusicPathCase> {};

TEST_P(MusicPathChosen, AsAskedAndAsTheDataAllows) {
    if (!ORQ_LIVE_MUSIC) GTEST_SKIP() << "the build plays only the renderings";
    const MusicPathCase& c = GetParam();
    TempDir dir;
    Env driver("SDL_AUDIODRIVER", "disk"), file("SDL_DISKAUDIOFILE", dir.file("audio.raw"));
    if (c.renderings != Renderings::None) std::filesystem::create_directory(dir.path / "music");
    if (c.renderings == Renderings::Some) dir.write("music/0123456789abcdef.ogg", "of another track");
    const std::filesystem::path was = std::filesystem::current_path();
    std::filesystem::current_path(dir.path);
    {
        testing::internal::CaptureStderr();
        auto device = openAudioDevice(c.soundFont ? dir.file("no-soundfont.sf2") : "", c.path);
        auto player = device->newMidiPlayer();  // once the music is set up
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(device->audible());
        ASSERT_TRUE(player);
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        // Half a second of middle C, one track.
        const std::string midi = std::string("MThd\0\0\0\x06\0\0\0\x01\x01\xE0MTrk\0\0\0\x0D", 22) +
                                 std::string("\x00\x90\x3C\x64\x83\x60\x80\x3C\x00\x00\xFF\x2F\x00", 13);
        EXPECT_EQ(player->load(reinterpret_cast<const uint8_t*>(midi.data()), midi.size()), c.live);
    }
    std::filesystem::current_path(was);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MusicPathChosen,
    ::testing::Values(MusicPathCase{"renderedAsked", Renderings::Some, MusicPath::Rendered, false, true,
                                    "renderings.txt, cannot be read"},
                      MusicPathCase{"liveAsked", Renderings::Some, MusicPath::Live, false, true},
                      MusicPathCase{"liveForASoundFont", Renderings::Some, MusicPath::Rendered, true, true},
                      MusicPathCase{"liveWithoutRenderings", Renderings::None, MusicPath::Rendered, false, true,
                                    "it has no music/ folder (the build's orq_music target"},
                      MusicPathCase{"liveWithAnEmptyFolder", Renderings::EmptyFolder, MusicPath::Rendered, false, true,
                                    "the build found no SoundFont to render it with"}),
    [](const ::testing::TestParamInfo<MusicPathCase>& info) { return info.param.name; });

}  // namespace
