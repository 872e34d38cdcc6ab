#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The last stage of the sound before it leaves for the card: music and effects
// are summed as floats, a limiter keeps the sum under the ceiling, and only
// then is it rounded to 16 bits, so loud moments never wrap or hard-clip.
// Any level controls belong before the limiter.

class EffectMixer;
class MusicSource;

// The limiter's ceiling: 1 dB under full scale.
constexpr float kOutputCeiling = 0.891f;

// A peak limiter on interleaved stereo: a sample that would pass the ceiling
// pulls the gain of both channels down at once, and the gain then recovers
// smoothly. Below the ceiling, with the gain recovered, it changes nothing.
class OutputLimiter {
public:
    void process(float* samples, int frames);
    float gain() const { return gain_; }
    // The lowest gain since the limiter was made: how hard it has had to work.
    float lowestGain() const { return lowest_; }

private:
    float gain_ = 1;
    float lowest_ = 1;
};

// Full scale 1.0 to 16 bits, rounded; anything past full scale is clamped.
void floatToPcm16(const float* in, int16_t* out, size_t count);

// One block of the device's output: the music (none: silence) plus the
// sounding effects, through the limiter, into out (frames stereo frames).
class OutputMix {
public:
    void render(MusicSource* music, EffectMixer& effects, int16_t* out, int frames);
    const OutputLimiter& limiter() const { return limiter_; }

private:
    std::vector<float> mix_;
    OutputLimiter limiter_;
};
