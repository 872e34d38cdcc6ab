#include "platform/audio/output_stage.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio.h"
#include "platform/audio/effect_mixer.h"
#include "platform/audio/music_source.h"

namespace {

// How fast the gain comes back after a peak: about a tenth of a second, slow
// enough not to flutter on a low note, quick enough not to duck the music long.
const float kRecovery = 1.0f - std::exp(-1.0f / (0.1f * kAudioRate));

}  // namespace

void OutputLimiter::process(float* samples, int frames) {
    for (int f = 0; f < frames; ++f) {
        float* frame = samples + static_cast<size_t>(f) * 2;
        const float peak = std::max(std::abs(frame[0]), std::abs(frame[1]));
        gain_ += (1.0f - gain_) * kRecovery;
        if (gain_ > 0.9999f) gain_ = 1.0f;  // recovered: pass the samples bit for bit
        if (peak * gain_ > kOutputCeiling) {
            gain_ = kOutputCeiling / peak;
            lowest_ = std::min(lowest_, gain_);
        }
        if (gain_ < 1.0f) {
            frame[0] *= gain_;
            frame[1] *= gain_;
        }
    }
}

void floatToPcm16(const float* in, int16_t* out, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        out[i] = static_cast<int16_t>(std::lrint(std::clamp(in[i] * 32768.0f, -32768.0f, 32767.0f)));
    }
}

void OutputMix::render(MusicSource* music, EffectMixer& effects, int16_t* out, int frames) {
    const size_t count = static_cast<size_t>(frames) * kAudioChannels;
    if (mix_.size() < count) mix_.resize(count);
    if (music) {
        music->render(mix_.data(), frames);
    } else {
        std::fill(mix_.begin(), mix_.begin() + static_cast<long>(count), 0.0f);
    }
    effects.mixInto(mix_.data(), frames);
    limiter_.process(mix_.data(), frames);
    floatToPcm16(mix_.data(), out, count);
}
