// Small sound-synthesis toolkit: mono float samples at one fixed rate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace datagen {

constexpr int kSampleRate = 44100;
constexpr float kPi = 3.14159265358979f;

using Samples = std::vector<float>;

std::size_t samplesFor(float seconds);
inline float timeOf(std::size_t index) { return static_cast<float>(index) / static_cast<float>(kSampleRate); }

// Deterministic white noise in -1..1.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
    float next();

private:
    std::uint32_t state_;
};

// Zero-delay-feedback (trapezoidal) state-variable filter: stable for every cutoff
// and resonance, so the cutoff may sweep freely from sample to sample.
class StateVariableFilter {
public:
    explicit StateVariableFilter(float resonance = 0.7f) : damping_(1.0f / resonance) {}
    void run(float input, float cutoffHz);
    float low() const { return low_; }
    float band() const { return band_; }
    float high() const { return high_; }

private:
    float damping_;
    float state1_ = 0, state2_ = 0;
    float low_ = 0, band_ = 0, high_ = 0;
};

class OnePoleLowPass {
public:
    float run(float input, float cutoffHz);

private:
    float state_ = 0;
};

// Attack in seconds, then exponential decay at `rate` per second.
float punch(float t, float attack, float rate);

void mixInto(Samples& target, const Samples& source, std::size_t offset, float gain);
// Short fades at both ends so the sound starts and stops without a click.
void fadeEdges(Samples& s, float fadeInSeconds, float fadeOutSeconds);
// Scales to the given peak, and lower if the result would be louder than `maxRms`.
void normalise(Samples& s, float peak, float maxRms);
// RMS of the sound's loud part: its 20 ms blocks within 20 dB of the loudest one.
float bodyRms(const Samples& s);
// Scales the loud part's RMS to levelDb (dBFS), or less if the peak would pass `peak`.
void levelBody(Samples& s, float levelDb, float peak);
// Linear-interpolation resampling; ratio > 1 makes the sound longer and lower.
Samples stretch(const Samples& s, float ratio);
// Feedback echo.
void echo(Samples& s, float delaySeconds, float feedback, float wet);
// Soft saturation.
void saturate(Samples& s, float drive);

}  // namespace datagen
