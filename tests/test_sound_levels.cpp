#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/audio/offline_audio.h"

namespace {

// A mono 16-bit sound of `frames` samples at a steady level.
int addSteadySound(OfflineAudio& audio, int frames, int16_t level) {
    std::vector<int16_t> samples(static_cast<size_t>(frames), level);
    PcmFormat f;
    f.channels = 1;
    f.samplesPerSecond = kAudioRate;
    f.bitsPerSample = 16;
    f.blockAlign = 2;
    f.avgBytesPerSecond = kAudioRate * 2;
    return audio.addSound(f, reinterpret_cast<const uint8_t*>(samples.data()), samples.size() * 2);
}

int peak(OfflineAudio& audio, int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * kAudioChannels);
    audio.render(out.data(), frames);
    int p = 0;
    for (int16_t s : out) p = std::max(p, std::abs(static_cast<int>(s)));
    return p;
}

TEST(SoundLevels, EffectsVolumeScalesAndPauseHoldsThePlace) {
    OfflineAudio audio;
    const int sound = addSteadySound(audio, 1000, 8192);  // a quarter of full scale: under the limiter
    audio.restartSound(sound);
    EXPECT_NEAR(peak(audio, 100), 8192, 1);
    audio.setVolumes(1.0f, 0.5f);
    EXPECT_NEAR(peak(audio, 100), 4096, 1);
    audio.setVolumes(1.0f, 0.0f);
    EXPECT_EQ(peak(audio, 100), 0);
    audio.setVolumes(1.0f, 1.0f);

    // 300 frames played; a pause of any length keeps the other 700.
    audio.setPaused(true);
    EXPECT_EQ(peak(audio, 5000), 0);
    audio.setPaused(false);
    EXPECT_NEAR(peak(audio, 700), 8192, 1);
    EXPECT_EQ(peak(audio, 100), 0);
}

// Frames of the device's output, left channel.
std::vector<int> leftChannel(OfflineAudio& audio, int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * kAudioChannels);
    audio.render(out.data(), frames);
    std::vector<int> left;
    for (int f = 0; f < frames; ++f) left.push_back(out[static_cast<size_t>(f) * kAudioChannels]);
    return left;
}

TEST(SoundLevels, ARestartFadesTheOldPlayOutUnderTheNewOne) {
    OfflineAudio audio;
    const int sound = addSteadySound(audio, 1000, 8192);
    audio.restartSound(sound);
    leftChannel(audio, 300);
    audio.restartSound(sound);
    const std::vector<int> out = leftChannel(audio, kRestartRampFrames + 50);
    // Both plays at first, no step down from the old one's level...
    EXPECT_GE(out.front(), 8192 * 2 - 8192 / kRestartRampFrames - 2);
    for (int f = 1; f < kRestartRampFrames; ++f) {
        EXPECT_LE(out[static_cast<size_t>(f)], out[static_cast<size_t>(f - 1)]) << "frame " << f;
        EXPECT_LE(out[static_cast<size_t>(f - 1)] - out[static_cast<size_t>(f)], 8192 / kRestartRampFrames + 2)
            << "frame " << f;
    }
    // ...and only the new one once the ramp is over.
    for (size_t f = static_cast<size_t>(kRestartRampFrames); f < out.size(); ++f)
        EXPECT_NEAR(out[f], 8192, 1) << "frame " << f;
}

TEST(SoundLevels, ASoundEndingDuringItsFadeStopsThereAndASilentOneDoesNotFade) {
    OfflineAudio audio;
    const int sound = addSteadySound(audio, 1000, 8192);
    audio.restartSound(sound);
    leftChannel(audio, 990);
    audio.restartSound(sound);
    std::vector<int> out = leftChannel(audio, 20);
    for (size_t f = 0; f < 10; ++f) EXPECT_GT(out[f], 8192 + 7000) << "frame " << f;
    for (size_t f = 10; f < out.size(); ++f) EXPECT_NEAR(out[f], 8192, 1) << "frame " << f;

    // Played to its end, a restart has nothing to fade.
    leftChannel(audio, 2000);
    audio.restartSound(sound);
    out = leftChannel(audio, 5);
    for (int v : out) EXPECT_NEAR(v, 8192, 1);
}

}  // namespace
