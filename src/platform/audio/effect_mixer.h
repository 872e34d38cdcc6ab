#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/audio.h"

// Converts a PCM sound to the device's format (kAudioRate, 16-bit, stereo).
// False when the format is not one we can convert (bits other than 8, 16 or
// 32, no channels, no rate); a trailing part-frame is dropped.
bool convertToDeviceFormat(const PcmFormat& format, const uint8_t* data, size_t size, std::vector<int16_t>& out);
// Whether convertToDeviceFormat takes sounds of this format; quick.
bool convertibleToDeviceFormat(const PcmFormat& format);

// A sound restarted while it still sounds fades its old play out over this
// many frames (about 5 ms) under the new one, instead of stopping it dead.
constexpr int kRestartRampFrames = kAudioRate / 200;

// The sound effects in the device's format, each with one voice of its own.
// Not locked: the device serialises calls with its audio thread.
class EffectMixer {
public:
    // Takes interleaved stereo samples; returns the new sound's handle.
    int add(std::vector<int16_t> samples);
    // Gives the sound other samples; it starts again from the beginning when restarted.
    void replace(int sound, std::vector<int16_t> samples);
    void restart(int sound);
    void remove(int sound);
    // Adds every sounding voice into out (frames stereo frames, full scale 1.0).
    void mixInto(float* out, int frames);
    // Level of every voice, 0 to 1.
    void setGain(float gain) { gain_ = gain; }
    bool sounding(int sound) const;

private:
    struct Voice {
        std::vector<int16_t> samples;
        size_t position = 0;  // in samples
        bool playing = false;
        // The play a restart cut short, fading out: where it stands and how
        // many frames of the ramp are left.
        size_t fadePosition = 0;
        int fadeLeft = 0;
    };
    // Mixes the next frames of v's fading play into out.
    static void fadeOut(Voice& v, float* out, int frames, float scale);
    std::vector<Voice> voices_;
    float gain_ = 1;
};
