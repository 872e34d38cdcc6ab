// The tracks rendered ahead of time, for builds without FluidSynth: what the
// renderer makes of a track and how the player repeats it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/midi_synth.h"
#include "platform/audio/offline_audio.h"
#include "platform/audio/rendered_music.h"
#include "render.h"
#include "support/temp_dir.h"

namespace {

using musicrender::RenderedTrack;

constexpr int kRate = kAudioRate;
constexpr double kPi = 3.14159265358979323846;

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// A pass of a steady tone and a tail of another, dying away: a made-up
// rendering whose parts are easy to tell apart.
RenderedTrack madeUpTrack(int passFrames, int tailFrames) {
    RenderedTrack t;
    t.passFrames = passFrames;
    for (int f = 0; f < passFrames + tailFrames; ++f) {
        const double s =
            f < passFrames ? 0.3 * std::sin(2 * kPi * 440 * f / kRate)
                           : 0.2 * std::exp(-3.0 * (f - passFrames) / tailFrames) * std::sin(2 * kPi * 660 * f / kRate);
        t.samples.push_back(static_cast<float>(s));
        t.samples.push_back(static_cast<float>(s));
    }
    return t;
}

// The desktop's encoding and the web page's.
using Encoding = std::vector<uint8_t> (*)(const RenderedTrack&);
std::vector<uint8_t> desktopEncoding(const RenderedTrack& track) { return musicrender::encodeVorbis(track); }
std::vector<uint8_t> webEncoding(const RenderedTrack& track) { return musicrender::encodeOpus(track); }

// Records the rendering of midi in the folder's index, as the build does.
std::vector<uint8_t> recordRendering(const TempDir& dir, const std::vector<uint8_t>& midi, const RenderedTrack& track,
                                     Encoding encode = desktopEncoding) {
    const std::vector<uint8_t> ogg = encode(track);
    std::ofstream(dir.file(kRenderingIndexName), std::ios::binary | std::ios::app)
        << renderingIndexLine(renderedTrackName(midi.data(), midi.size()), ogg);
    return ogg;
}

void writeBytes(const std::string& file, const std::vector<uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The rendering and its record.
void writeRendering(const TempDir& dir, const std::vector<uint8_t>& midi, const RenderedTrack& track,
                    Encoding encode = desktopEncoding) {
    const std::vector<uint8_t> ogg = recordRendering(dir, midi, track, encode);
    ASSERT_FALSE(ogg.empty());
    writeBytes(dir.file(renderedTrackName(midi.data(), midi.size())), ogg);
}

std::vector<float> renderFrames(MusicSource& music, int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    for (int done = 0; done < frames; done += 512) {
        music.render(out.data() + static_cast<size_t>(done) * 2, std::min(512, frames - done));
    }
    return out;
}

// How far got strays from want over frames [from, from + count) of each, as
// a share of want's level (0: the same).
double strayOf(const std::vector<float>& got, size_t gotFrom, const std::vector<float>& want, size_t wantFrom,
               size_t count) {
    double error = 0, level = 0;
    for (size_t i = 0; i < count * 2; ++i) {
        const double w = want[wantFrom * 2 + i];
        error += (got[gotFrom * 2 + i] - w) * (got[gotFrom * 2 + i] - w);
        level += w * w;
    }
    return std::sqrt(error / std::max(level, 1e-12));
}

double rmsDb(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from * 2; i < to * 2; ++i) sum += static_cast<double>(s[i]) * s[i];
    return 10 * std::log10(sum / static_cast<double>((to - from) * 2) + 1e-20);
}

// In the desktop's encoding and in the web page's, whose Opus the player
// converts from 48 kHz.
class RenderedMusicIn : public testing::TestWithParam<Encoding> {};

TEST_P(RenderedMusicIn, RepeatsWithTheTailOverTheNextPassAndRingsOutAfterTheLast) {
    TempDir dir;
    const std::vector<uint8_t> midi = bytesOf("a track");
    constexpr int kPass = kRate, kTail = kRate / 4;
    const RenderedTrack track = madeUpTrack(kPass, kTail);
    writeRendering(dir, midi, track, GetParam());

    RenderedMusic music(dir.path.string(), {});
    auto player = music.newPlayer();
    ASSERT_TRUE(player->load(midi.data(), midi.size()));
    player->play(2);
    const std::vector<float> out = renderFrames(music, 2 * kPass + kTail + kRate / 10);

    // What a synthesizer would give: the pass, the pass again with the first
    // one's notes still ringing over its start, then the last ringing out.
    std::vector<float> want(out.size(), 0.0f);
    for (size_t i = 0; i < track.samples.size(); ++i) want[i] += track.samples[i];
    for (size_t i = 0; i < track.samples.size(); ++i) want[kPass * 2 + i] += track.samples[i];
    EXPECT_LT(strayOf(out, 0, want, 0, kPass), 0.05);
    EXPECT_LT(strayOf(out, kPass, want, kPass, kTail), 0.05) << "the seam";
    EXPECT_LT(strayOf(out, kPass + kTail, want, kPass + kTail, kPass - kTail), 0.05);
    // The made-up step from the pass's tone to the tail's is smeared over a
    // codec frame (Opus's is 20 ms): the last tail is held to it after that.
    constexpr int kStep = kRate / 40;
    EXPECT_LT(strayOf(out, 2 * kPass + kStep, want, 2 * kPass + kStep, kTail - kStep), 0.05) << "the last tail";
    for (size_t f = 2 * kPass + kTail; f < out.size() / 2; ++f) ASSERT_EQ(out[f * 2], 0.0f) << "frame " << f;
    EXPECT_TRUE(player->finished());
}

INSTANTIATE_TEST_SUITE_P(DesktopAndWeb, RenderedMusicIn, testing::Values(desktopEncoding, webEncoding));

TEST(RenderedMusic, StopSilencesAtOnceAndVolumeScales) {
    TempDir dir;
    const std::vector<uint8_t> midi = bytesOf("another track");
    writeRendering(dir, midi, madeUpTrack(kRate, kRate / 4));
    RenderedMusic music(dir.path.string(), {});
    auto player = music.newPlayer();
    ASSERT_TRUE(player->load(midi.data(), midi.size()));
    player->play(201);
    EXPECT_FALSE(player->finished());
    const double full = rmsDb(renderFrames(music, kRate / 2), kRate / 10, kRate / 2);
    music.setVolume(0.5f);
    const double half = rmsDb(renderFrames(music, kRate / 2), 0, kRate / 2);
    EXPECT_NEAR(full - half, 20 * std::log10(2.0), 0.1);
    player->stop();
    for (float s : renderFrames(music, 1024)) ASSERT_EQ(s, 0.0f);
}

TEST(RenderedMusic, RefusesATrackWithoutARenderingOrWithADamagedOne) {
    TempDir dir;
    const std::vector<uint8_t> rendered = bytesOf("rendered"), changed = bytesOf("rendered, then changed");
    writeRendering(dir, rendered, madeUpTrack(kRate / 10, 0));
    const std::vector<uint8_t> damaged = bytesOf("damaged");
    dir.write(renderedTrackName(damaged.data(), damaged.size()), "OggS but nothing more");
    const std::vector<uint8_t> emptied = bytesOf("emptied");
    dir.write(renderedTrackName(emptied.data(), emptied.size()), "");
    RenderedMusic music(dir.path.string(), {});
    auto player = music.newPlayer();
    EXPECT_TRUE(player->load(rendered.data(), rendered.size()));
    EXPECT_FALSE(player->load(changed.data(), changed.size()));
    EXPECT_FALSE(player->load(damaged.data(), damaged.size()));
    EXPECT_FALSE(player->load(emptied.data(), emptied.size()));
}

// In the browser the renderings come while the title plays: a track asked
// for before its file is there starts from its beginning once it is.
TEST(RenderedMusic, AnAwaitedTrackBeginsWhenItsRenderingArrives) {
    TempDir dir;
    const std::vector<uint8_t> midi = bytesOf("a late track"), stopped = bytesOf("stopped before it came");
    const RenderedTrack track = madeUpTrack(kRate / 2, 0);
    // The record of every rendering comes first, with the page.
    recordRendering(dir, stopped, track);
    recordRendering(dir, midi, track);
    RenderedMusic music(dir.path.string(), {}, /*awaitMissing=*/true);
    auto player = music.newPlayer();
    ASSERT_TRUE(player->load(midi.data(), midi.size()));
    player->play(201);
    EXPECT_FALSE(player->finished());
    for (float s : renderFrames(music, 2048)) ASSERT_EQ(s, 0.0f);

    auto other = music.newPlayer();
    ASSERT_TRUE(other->load(stopped.data(), stopped.size()));
    other->play(201);
    other->stop();
    for (const auto* m : {&stopped, &midi})
        writeBytes(dir.file(renderedTrackName(m->data(), m->size())), musicrender::encodeVorbis(track));
    const std::vector<float> out = renderFrames(music, kRate / 4);
    EXPECT_LT(strayOf(out, 0, track.samples, 0, kRate / 4), 0.05) << "from the track's start, once";

    // Without waiting, a missing rendering is refused.
    RenderedMusic desktop(dir.path.string(), {});
    const std::vector<uint8_t> absent = bytesOf("never rendered");
    EXPECT_FALSE(desktop.newPlayer()->load(absent.data(), absent.size()));
}

std::string chunk(const char* id, const std::string& body) {
    const auto n = static_cast<uint32_t>(body.size());
    return std::string(id, 4) + char(n >> 24) + char(n >> 16) + char(n >> 8) + char(n) + body;
}

// Strings held to the very end of the file, 2.25 s in: a conductor track
// plays a quarter of 0.25 s, then from tick 480 of 1 s, and the strings' track
// lets its note go at tick 1440, where it ends.
std::vector<uint8_t> heldToTheEndMidi() {
    const std::string conductor(
        "\x00\xFF\x51\x03\x03\xD0\x90"
        "\x83\x60\xFF\x51\x03\x0F\x42\x40"
        "\x00\xFF\x2F\x00",
        19);
    const std::string strings(
        "\x00\xC0\x30"
        "\x00\x90\x3C\x64"
        "\x8B\x20\x80\x3C\x00"
        "\x00\xFF\x2F\x00",
        16);
    return bytesOf(chunk("MThd", std::string("\0\x01\0\x02\x01\xE0", 6)) + chunk("MTrk", conductor) +
                   chunk("MTrk", strings));
}

// A pass is the file's own length, so the track comes round on the beat; what
// rings on past it is the tail, heard over the next pass's start.
TEST(RenderedMusic, APassEndsAtTheEndOfTrackAndWhatRingsOnSoundsOverTheNext) {
    auto synth = MidiSynth::create();
    if (!synth || !synth->hasSoundFont()) GTEST_SKIP() << "no SoundFont";
    const std::vector<uint8_t> midi = heldToTheEndMidi();
    const std::optional<RenderedTrack> track = musicrender::renderTrack(*synth, midi);
    ASSERT_TRUE(track);
    constexpr int64_t kPass = 99264;  // 2.25 s is 99225 frames, up to the player's step of 64
    ASSERT_EQ(track->passFrames, kPass);
    constexpr size_t kShort = kRate / 20;
    EXPECT_GT(rmsDb(track->samples, kPass - kShort, kPass), -40) << "the note sounds to the end";
    ASSERT_GT(track->frames() - kPass, static_cast<int64_t>(kShort)) << "no tail";
    EXPECT_GT(rmsDb(track->samples, kPass, kPass + kShort), -50) << "the tail is silent";

    TempDir dir;
    writeRendering(dir, midi, *track);
    RenderedMusic music(dir.path.string(), {});
    auto player = music.newPlayer();
    ASSERT_TRUE(player->load(midi.data(), midi.size()));
    player->play(2);
    const size_t tail = static_cast<size_t>(track->frames() - kPass);
    const std::vector<float> out = renderFrames(music, static_cast<int>(2 * kPass) + static_cast<int>(tail));
    std::vector<float> want(out.size(), 0.0f), startOnly(out.size(), 0.0f);
    for (size_t i = 0; i < track->samples.size(); ++i) {
        want[i] += track->samples[i];
        want[kPass * 2 + i] += track->samples[i];
        if (i < kPass * 2) startOnly[kPass * 2 + i] = track->samples[i];
    }
    EXPECT_LT(strayOf(out, kPass, want, kPass, kShort), 0.1) << "the seam is the tail over the start";
    EXPECT_GT(strayOf(out, kPass, startOnly, kPass, kShort), 0.5) << "the seam lacks the tail";
}

// A generated track through the renderer and the player sounds as the game's
// live synthesizer plays it: the same level, the same length of a pass.
TEST(RenderedMusic, AGeneratedTrackSoundsAsTheSynthesizerPlaysIt) {
    auto live = MidiSynth::create();
    if (!live || !live->hasSoundFont()) GTEST_SKIP() << "no SoundFont";
    std::ifstream in(std::string(ORQ_DATA_DIR) + "/int01.mid", std::ios::binary);
    const std::vector<uint8_t> midi((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(midi.empty());
    auto renderSynth = MidiSynth::create();
    const std::optional<RenderedTrack> track = musicrender::renderTrack(*renderSynth, midi);
    ASSERT_TRUE(track);
    TempDir dir;
    writeRendering(dir, midi, *track);

    RenderedMusic rendered(dir.path.string(), {});
    auto player = rendered.newPlayer();
    ASSERT_TRUE(player->load(midi.data(), midi.size()));
    player->play(2);
    auto livePlayer = live->newPlayer();
    ASSERT_TRUE(livePlayer->load(midi.data(), midi.size()));
    livePlayer->play(2);
    constexpr int kSeconds = 20;
    const std::vector<float> a = renderFrames(rendered, kSeconds * kRate), b = renderFrames(*live, kSeconds * kRate);
    EXPECT_NEAR(rmsDb(a, 0, a.size() / 2), rmsDb(b, 0, b.size() / 2), 0.2);
    // Every second sounds as loud, so the two run in step.
    for (int s = 0; s < kSeconds; ++s) {
        const size_t from = static_cast<size_t>(s) * kRate, to = from + kRate;
        EXPECT_NEAR(rmsDb(a, from, to), rmsDb(b, from, to), 1.0) << "second " << s;
    }
}

// A damaged rendering never reaches the decoder: each is checked against the
// build's record of it first (its size and SHA-256), and one line names it.
struct Damage {
    const char* name;
    void (*apply)(const std::string& file, std::vector<uint8_t>& bytes);
    const char* said;  // part of the line that names the file
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

void changeByteAt(std::vector<uint8_t>& bytes, size_t at) { bytes[at] ^= 0x5A; }

void appendJunk(std::vector<uint8_t>& bytes, size_t count) {
    uint32_t x = 12345;
    for (size_t i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24));
}

const Damage kDamages[] = {
    {"a byte of the first page's header", [](const std::string&, std::vector<uint8_t>& b) { changeByteAt(b, 5); },
     "not those the build made"},
    {"a byte of the codebooks", [](const std::string&, std::vector<uint8_t>& b) { changeByteAt(b, 300); },
     "not those the build made"},
    {"a page's segment count", [](const std::string&, std::vector<uint8_t>& b) { changeByteAt(b, 26); },
     "not those the build made"},
    {"a byte in the middle", [](const std::string&, std::vector<uint8_t>& b) { changeByteAt(b, b.size() / 2); },
     "not those the build made"},
    {"the last byte", [](const std::string&, std::vector<uint8_t>& b) { changeByteAt(b, b.size() - 1); },
     "not those the build made"},
    // A fuzzer's find, made from a short rendering of a made-up track:
    // Debian's libvorbis divides by zero in it (res2_inverse) as the player
    // decodes, in the audio thread, unless it is refused first.
    {"what divides by zero in libvorbis",
     [](const std::string&, std::vector<uint8_t>& b) {
         std::ifstream in(std::string(ORQ_TEST_FIXTURES) + "/rendering_divides_by_zero.ogg", std::ios::binary);
         b.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
         ASSERT_FALSE(b.empty());
     },
     "bytes, the build made"},
    {"cut in half", [](const std::string&, std::vector<uint8_t>& b) { b.resize(b.size() / 2); },
     "bytes, the build made"},
    {"emptied", [](const std::string&, std::vector<uint8_t>& b) { b.clear(); }, "0 bytes, the build made"},
    // Opening such a file took libvorbisfile the square of the junk's length.
    {"1 MiB of junk after it", [](const std::string&, std::vector<uint8_t>& b) { appendJunk(b, size_t{1} << 20); },
     "bytes, the build made"},
    {"60 MiB of junk after it", [](const std::string&, std::vector<uint8_t>& b) { appendJunk(b, size_t{60} << 20); },
     "larger than 32 MiB"},
    {"grown past the cap", [](const std::string&, std::vector<uint8_t>& b) { b.resize(kMaxRenderingBytes + 1); },
     "larger than 32 MiB"},
    {"a folder in its place",
     [](const std::string& file, std::vector<uint8_t>& b) {
         b.clear();
         std::filesystem::create_directory(file);
     },
     "not a regular file"},
    {"missing", [](const std::string&, std::vector<uint8_t>& b) { b.clear(); }, "missing"},
};

// A live source that plays a steady level while any of its tracks plays.
class SteadyLiveMusic : public MusicSource {
public:
    static constexpr float kLevel = 0.25f;
    struct Player : MidiPlayer {
        explicit Player(int& playing) : playing_(playing) {}
        bool load(const uint8_t*, size_t) override { return true; }
        void play(int) override { ++playing_; }
        void stop() override { --playing_; }
        int& playing_;
    };
    std::unique_ptr<MidiPlayer> newPlayer() override { return std::make_unique<Player>(playing); }
    void render(float* out, int frames) override {
        std::fill(out, out + static_cast<size_t>(frames) * 2, playing > 0 ? kLevel : 0.0f);
    }
    void setVolume(float) override {}
    const std::string& soundFont() const override { return none_; }
    int playing = 0;

private:
    std::string none_;
};

class DamagedRendering : public testing::TestWithParam<Damage> {};

TEST_P(DamagedRendering, IsRefusedUnreadNamedOnceAndItsTrackPlaysLiveOrIsSilent) {
    for (const bool liveToo : {false, true}) {
        TempDir dir;
        const std::vector<uint8_t> midi = bytesOf("a track that was damaged");
        const std::string file = dir.file(renderedTrackName(midi.data(), midi.size()));
        std::vector<uint8_t> bytes = recordRendering(dir, midi, madeUpTrack(kRate, kRate / 4));
        GetParam().apply(file, bytes);
        if (std::string(GetParam().name) != "missing" && !std::filesystem::is_directory(file)) writeBytes(file, bytes);

        SteadyLiveMusic* live = nullptr;
        LiveMusic makeLive;
        if (liveToo) {
            makeLive = [&live] {
                auto made = std::make_unique<SteadyLiveMusic>();
                live = made.get();
                return made;
            };
        }
        testing::internal::CaptureStderr();
        RenderedMusic music(dir.path.string(), {}, false, makeLive);
        auto player = music.newPlayer();
        const bool loaded = player->load(midi.data(), midi.size());
        EXPECT_FALSE(music.newPlayer()->load(midi.data(), midi.size()) && !liveToo);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(loaded, liveToo);
        EXPECT_NE(said.find(file + " is refused"), std::string::npos) << said;
        EXPECT_NE(said.find(GetParam().said), std::string::npos) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "said once: " << said;
        EXPECT_NE(said.find(liveToo ? "played live" : "silent"), std::string::npos) << said;

        player->play(1);
        const std::vector<float> out = renderFrames(music, 4096);
        for (const float sample : out) ASSERT_EQ(sample, liveToo ? SteadyLiveMusic::kLevel : 0.0f);
        ASSERT_EQ(live != nullptr, liveToo);
        if (live) { EXPECT_EQ(live->playing, 1); }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedRendering, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c) name += std::isalnum(*c) ? *c : '_';
                             return name;
                         });

// The build's record itself missing or damaged: nothing of the folder is played.
TEST(RenderedMusic, WithoutTheBuildsRecordEveryRenderingIsRefused) {
    std::string tooMany;
    for (size_t i = 0; i <= kMaxRenderings; ++i) tooMany += std::to_string(i) + ".ogg 0 " + std::string(64, '0') + "\n";
    const std::string controlInName = "a\x1b[2J.ogg 0 " + std::string(64, '0') + "\n";
    for (const std::string& record :
         {std::string(), std::string("not a record\n"), std::string("x.ogg 12 abc\n"), controlInName, tooMany}) {
        TempDir dir;
        const std::vector<uint8_t> midi = bytesOf("a track");
        writeRendering(dir, midi, madeUpTrack(kRate / 10, 0));
        if (record.empty()) {
            std::filesystem::remove(dir.file(kRenderingIndexName));
        } else {
            dir.write(kRenderingIndexName, record);
        }
        testing::internal::CaptureStderr();
        RenderedMusic music(dir.path.string(), {});
        EXPECT_FALSE(music.newPlayer()->load(midi.data(), midi.size()));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(dir.file(kRenderingIndexName) + ", cannot be read"), std::string::npos) << said;
    }
}

// A rendering as the build recorded it whose stream decodes far past full
// scale (a damaged encoder, a rendering made by hand): the player hears it
// held to full scale, never a burst.
TEST(RenderedMusic, DecodedSamplesAreHeldToFullScale) {
    TempDir dir;
    const std::vector<uint8_t> midi = bytesOf("too loud");
    RenderedTrack track = madeUpTrack(kRate / 2, 0);
    for (float& sample : track.samples) sample *= 108;
    writeRendering(dir, midi, track);
    RenderedMusic music(dir.path.string(), {});
    auto player = music.newPlayer();
    ASSERT_TRUE(player->load(midi.data(), midi.size()));
    player->play(1);
    const std::vector<float> out = renderFrames(music, kRate / 2);
    const float peak =
        std::abs(*std::max_element(out.begin(), out.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }));
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.9f) << "it still sounds";
}

// A pass length that is no length is said as what it is.
TEST(RenderedMusic, APassLengthThatIsNoNumberIsSaidSo) {
    for (const int64_t passFrames : {int64_t{-5}, int64_t{0}}) {
        TempDir dir;
        const std::vector<uint8_t> midi = bytesOf("no pass");
        RenderedTrack track = madeUpTrack(kRate / 10, 0);
        track.passFrames = passFrames;
        writeRendering(dir, midi, track);
        testing::internal::CaptureStderr();
        RenderedMusic music(dir.path.string(), {});
        EXPECT_FALSE(music.newPlayer()->load(midi.data(), midi.size()));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("ORQ_PASS_FRAMES \"" + std::to_string(passFrames) + "\" is not a whole number above 0"),
                  std::string::npos)
            << said;
    }
}

}  // namespace
