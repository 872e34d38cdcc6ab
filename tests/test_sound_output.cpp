// What leaves for the loudspeaker: a loud track with an explosion over it,
// through the real synthesizer, effect mixer and output limiter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "media/music.h"
#include "media/sound_effects.h"
#include "platform/audio/midi_synth.h"
#include "platform/audio/offline_audio.h"

namespace {

const std::string kData = ORQ_DATA_DIR;
constexpr int kRate = 44100;
constexpr size_t kLongestGap = kRate / 50;  // 20 ms

std::vector<int16_t> renderSeconds(OfflineAudio& audio, double seconds) {
    std::vector<int16_t> out(static_cast<size_t>(seconds * kRate) * 2);
    for (size_t done = 0; done < out.size() / 2; done += 512) {
        audio.render(out.data() + done * 2, static_cast<int>(std::min<size_t>(512, out.size() / 2 - done)));
    }
    return out;
}

// The longest run of frames in which both channels are exactly zero, from the
// first sound on, within the first `share` of the rendering.
size_t longestSilence(const std::vector<int16_t>& pcm, double share) {
    size_t longest = 0, run = 0;
    bool started = false;
    const size_t frames = static_cast<size_t>(static_cast<double>(pcm.size() / 2) * share);
    for (size_t f = 0; f < frames; ++f) {
        const bool silent = pcm[f * 2] == 0 && pcm[f * 2 + 1] == 0;
        started = started || !silent;
        run = started && silent ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

size_t clipped(const std::vector<int16_t>& pcm) {
    return static_cast<size_t>(
        std::count_if(pcm.begin(), pcm.end(), [](int16_t s) { return s >= 32767 || s <= -32768; }));
}

TEST(SoundOutput, ALoudTrackWithABossExplosionNeitherClipsNorFallsSilent) {
    if (findSoundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    {
        // The explosion alone sounds all through, up to its fade.
        OfflineAudio alone;
        SoundEffects sound;
        sound.InitSound(alone);
        ASSERT_TRUE(sound.LoadSound(5, kData + "/bosssi.wav"));
        sound.PlaySound(5);
        const std::vector<int16_t> pcm = renderSeconds(alone, 2.3);
        EXPECT_LE(longestSilence(pcm, 0.9), kLongestGap);
        EXPECT_EQ(clipped(pcm), 0u);
    }
    OfflineAudio audio(MidiSynth::create());
    SoundEffects sound;
    sound.InitSound(audio);
    ASSERT_TRUE(sound.LoadSound(5, kData + "/bosssi.wav"));
    ASSERT_TRUE(sound.LoadSound(2, kData + "/jikisi.wav"));
    Music music;
    music.setDevice(&audio);
    ASSERT_EQ(music.PlayMusic(kData + "/2.mid"), 0);
    std::vector<int16_t> pcm = renderSeconds(audio, 0.5);
    sound.PlaySound(5);
    sound.PlaySound(2);
    const std::vector<int16_t> rest = renderSeconds(audio, 2.5);
    pcm.insert(pcm.end(), rest.begin(), rest.end());
    EXPECT_EQ(clipped(pcm), 0u);
    EXPECT_LE(longestSilence(pcm, 1.0), kLongestGap);
    music.ShutdownMusic();
}

}  // namespace
