/*
 * Converts PCM sounds through SDL to 16-bit stereo at the device's rate, then keeps each one in a
 * voice and adds the sounding voices into a float buffer. A handle is the voice's index in
 * voices_, so slots are emptied or refilled but not erased. Restarting only changes a voice's
 * state; the samples are added by the next mixInto, which also carries on the fade of a play cut
 * short.
 */
#include "platform/audio/effect_mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

SDL_AudioFormat sdlFormat(int bits) {
    switch (bits) {
        case 8: return AUDIO_U8;
        case 16: return AUDIO_S16LSB;
        case 32: return AUDIO_S32LSB;
        default: return 0;
    }
}

}  // namespace

bool convertibleToDeviceFormat(const PcmFormat& format) {
    const SDL_AudioFormat from = sdlFormat(format.bitsPerSample);
    if (!from || format.channels < 1 || format.channels > 8 || format.samplesPerSecond <= 0) return false;
    SDL_AudioCVT cvt;
    // SDL answers 0 when the formats already match and 1 when a conversion is needed, so only a
    // negative result is a refusal.
    return SDL_BuildAudioCVT(&cvt, from, static_cast<Uint8>(format.channels), format.samplesPerSecond, AUDIO_S16SYS,
                             kAudioChannels, kAudioRate) >= 0;
}

bool convertToDeviceFormat(const PcmFormat& format, const uint8_t* data, size_t size, std::vector<int16_t>& out) {
    if (!convertibleToDeviceFormat(format)) return false;
    const SDL_AudioFormat from = sdlFormat(format.bitsPerSample);
    const size_t frameBytes = static_cast<size_t>(format.channels) * static_cast<size_t>(format.bitsPerSample / 8);
    // Rounds down to whole frames: 10 bytes of 16-bit stereo, at 4 bytes a frame, become 8.
    size = size / frameBytes * frameBytes;
    out.clear();
    if (size == 0) return true;

    SDL_AudioCVT cvt;
    // The cap keeps size * len_mult, the work buffer's length, within SDL's int lengths.
    if (SDL_BuildAudioCVT(&cvt, from, static_cast<Uint8>(format.channels), format.samplesPerSecond, AUDIO_S16SYS,
                          kAudioChannels, kAudioRate) < 0 ||
        size > static_cast<size_t>(INT32_MAX / 8 / std::max(cvt.len_mult, 1))) {
        return false;
    }
    cvt.len = static_cast<int>(size);
    // SDL converts in place, so the buffer has to hold the largest intermediate stage, not just
    // the result.
    std::vector<uint8_t> work(size * static_cast<size_t>(cvt.len_mult));
    std::copy(data, data + size, work.begin());
    cvt.buf = work.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return false;
    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : size;
    const size_t frames = bytes / (sizeof(int16_t) * kAudioChannels);
    // A sound shorter than one device frame (one sample at a higher rate) converts to nothing.
    if (frames == 0) return true;
    out.resize(frames * kAudioChannels);
    std::memcpy(out.data(), work.data(), frames * sizeof(int16_t) * kAudioChannels);
    return true;
}

int EffectMixer::add(std::vector<int16_t> samples) {
    voices_.push_back(Voice{std::move(samples), 0, false});
    return static_cast<int>(voices_.size()) - 1;
}

void EffectMixer::replace(int sound, std::vector<int16_t> samples) {
    if (sound < 0 || sound >= static_cast<int>(voices_.size())) return;
    voices_[static_cast<size_t>(sound)] = Voice{std::move(samples), 0, false};
}

void EffectMixer::restart(int sound) {
    if (sound < 0 || sound >= static_cast<int>(voices_.size())) return;
    Voice& v = voices_[static_cast<size_t>(sound)];
    // Started again before a sample of it was heard (several hits in one
    // frame): nothing changes, and the play fading under it keeps fading.
    if (v.playing && v.position == 0) return;
    // A fade still running is dropped: it is already near silence.
    v.fadeLeft = v.playing && v.position < v.samples.size() ? kRestartRampFrames : 0;
    // Taken before position goes back to zero, as the fade reads on from where the old play stood.
    v.fadePosition = v.position;
    v.position = 0;
    v.playing = !v.samples.empty();
}

void EffectMixer::remove(int sound) {
    if (sound < 0 || sound >= static_cast<int>(voices_.size())) return;
    voices_[static_cast<size_t>(sound)] = Voice{};
}

bool EffectMixer::sounding(int sound) const {
    return sound >= 0 && sound < static_cast<int>(voices_.size()) && voices_[static_cast<size_t>(sound)].playing;
}

void EffectMixer::mixInto(float* out, int frames) {
    const size_t wanted = static_cast<size_t>(frames) * kAudioChannels;
    const float scale = gain_ * (1.0f / 32768.0f);
    for (Voice& v : voices_) {
        // Comes before the playing check because a new play shorter than the ramp can end while
        // the old one still fades.
        if (v.fadeLeft > 0) fadeOut(v, out, frames, scale);
        if (!v.playing) continue;
        // Counts samples, not frames. A playing voice has position below samples.size(), so the
        // subtraction cannot wrap.
        const size_t n = std::min(wanted, v.samples.size() - v.position);
        const int16_t* in = v.samples.data() + v.position;
        for (size_t i = 0; i < n; ++i) { out[i] += static_cast<float>(in[i]) * scale; }
        v.position += n;
        if (v.position >= v.samples.size()) v.playing = false;
    }
}

void EffectMixer::fadeOut(Voice& v, float* out, int frames, float scale) {
    const size_t left = (v.samples.size() - std::min(v.fadePosition, v.samples.size())) / kAudioChannels;
    const int n =
        static_cast<int>(std::min<size_t>({static_cast<size_t>(frames), static_cast<size_t>(v.fadeLeft), left}));
    const int16_t* in = v.samples.data() + v.fadePosition;
    // With fadeLeft at 220 the first frame is weighted 220/221; after a block of 64 frames the
    // next call goes on at 156/221.
    for (int f = 0; f < n; ++f) {
        // Linear from just under full level down to zero at the ramp's end.
        const float ramp = static_cast<float>(v.fadeLeft - f) / (kRestartRampFrames + 1) * scale;
        for (int c = 0; c < kAudioChannels; ++c)
            out[f * kAudioChannels + c] += static_cast<float>(in[f * kAudioChannels + c]) * ramp;
    }
    v.fadePosition += static_cast<size_t>(n) * kAudioChannels;
    // Samples that run out before the ramp does end the fade early.
    v.fadeLeft = static_cast<size_t>(n) == left ? 0 : v.fadeLeft - n;
}
