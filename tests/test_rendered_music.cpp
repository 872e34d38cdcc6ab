// The tracks rendered ahead of time, for builds without FluidSynth: what the
// renderer makes of a track and how the player repeats it.
#include <gtest/gtest.h>

#include <cmath>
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

void writeRendering(const TempDir& dir, const std::vector<uint8_t>& midi, const RenderedTrack& track,
                    float quality = musicrender::kVorbisQuality) {
    const std::vector<uint8_t> ogg = musicrender::encodeVorbis(track, quality);
    ASSERT_FALSE(ogg.empty());
    std::ofstream(dir.file(renderedTrackName(midi.data(), midi.size())), std::ios::binary)
        .write(reinterpret_cast<const char*>(ogg.data()), static_cast<std::streamsize>(ogg.size()));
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

// At the desktop's quality and at the web page's.
class RenderedMusicAtQuality : public testing::TestWithParam<float> {};

TEST_P(RenderedMusicAtQuality, RepeatsWithTheTailOverTheNextPassAndRingsOutAfterTheLast) {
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
    EXPECT_LT(strayOf(out, 2 * kPass, want, 2 * kPass, kTail), 0.05) << "the last tail";
    for (size_t f = 2 * kPass + kTail; f < out.size() / 2; ++f) ASSERT_EQ(out[f * 2], 0.0f) << "frame " << f;
    EXPECT_TRUE(player->finished());
}

INSTANTIATE_TEST_SUITE_P(DesktopAndWeb, RenderedMusicAtQuality,
                         testing::Values(musicrender::kVorbisQuality, musicrender::kWebVorbisQuality));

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
    writeRendering(dir, stopped, track);
    writeRendering(dir, midi, track);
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

}  // namespace
