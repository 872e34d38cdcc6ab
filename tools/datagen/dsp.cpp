/*
 * Makes, filters and shapes mono sample buffers for sound synthesis. Noise and the two filters
 * work one sample at a time and keep state between calls, so a separate sound needs its own
 * instance. The other functions work on whole buffers in place, except stretch, which returns a
 * new one. mixInto and echo can lengthen their buffer, so sizes taken beforehand go stale.
 */
#include "dsp.h"

#include <algorithm>
#include <cmath>

namespace datagen {

size_t samplesFor(float seconds) { return static_cast<size_t>(seconds * static_cast<float>(kSampleRate)); }

// A xorshift step: a zero state would stay zero for ever, hence the constructor's replacement
// seed. The low 24 bits divided by 2^23, less 1, run from -1 to just under 1.
float Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ & 0xFFFFFF) / static_cast<float>(0x800000) - 1.0f;
}

void StateVariableFilter::run(float input, float cutoffHz) {
    // Kept below Nyquist, where the prewarped gain would run off to infinity.
    const float hz = std::clamp(cutoffHz, 10.0f, kSampleRate * 0.45f);
    const float g = std::tan(kPi * hz / static_cast<float>(kSampleRate));
    const float a1 = 1 / (1 + g * (g + damping_)), a2 = g * a1, a3 = g * a2;
    const float v3 = input - state2_;
    band_ = a1 * state1_ + a2 * v3;
    low_ = state2_ + a2 * state1_ + a3 * v3;
    high_ = input - damping_ * band_ - low_;
    // The integrator memories change only after all three outputs are computed, because those
    // formulas need the previous sample's states.
    state1_ = 2 * band_ - state1_;
    state2_ = 2 * low_ - state2_;
}

float OnePoleLowPass::run(float input, float cutoffHz) {
    float a = 1 - std::exp(-2 * kPi * cutoffHz / static_cast<float>(kSampleRate));
    state_ += a * (input - state_);
    return state_;
}

float punch(float t, float attack, float rate) {
    // With an attack of 0 this test fails at t = 0, so the division is never reached and the sound
    // starts at full level.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) * rate);
}

void mixInto(Samples& target, const Samples& source, size_t offset, float gain) {
    if (target.size() < offset + source.size()) target.resize(offset + source.size(), 0.0f);
    for (size_t i = 0; i < source.size(); ++i) target[offset + i] += source[i] * gain;
}

void fadeEdges(Samples& s, float fadeInSeconds, float fadeOutSeconds) {
    // Each fade is capped at the buffer's length; in a very short sound the two overlap and
    // multiply.
    size_t in = std::min(s.size(), samplesFor(fadeInSeconds)), out = std::min(s.size(), samplesFor(fadeOutSeconds));
    for (size_t i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

void normalise(Samples& s, float peak, float maxRms) {
    float top = 0;
    double energy = 0;
    for (float v : s) {
        top = std::max(top, std::abs(v));
        energy += static_cast<double>(v) * v;
    }
    if (top <= 0) return;
    float gain = peak / top;
    float rms = static_cast<float>(std::sqrt(energy / static_cast<double>(s.size()))) * gain;
    // With top 0.5, RMS 0.3 and peak 0.9 the gain is 1.8 and the RMS becomes 0.54; a maxRms of
    // 0.27 then halves the gain to 0.9.
    if (rms > maxRms) gain *= maxRms / rms;
    for (float& v : s) v *= gain;
}

namespace {
constexpr float kBodyBlockSeconds = 0.02f;
constexpr float kBodyRangeDb = 20;
}  // namespace

float bodyRms(const Samples& s) {
    const size_t block = std::max<size_t>(1, samplesFor(kBodyBlockSeconds));
    std::vector<double> energies;
    for (size_t at = 0; at < s.size(); at += block) {
        double e = 0;
        const size_t end = std::min(s.size(), at + block);
        for (size_t i = at; i < end; ++i) e += static_cast<double>(s[i]) * s[i];
        // The last block may be short, so it is averaged over its own length.
        energies.push_back(e / static_cast<double>(end - at));
    }
    if (energies.empty()) return 0;
    const double loudest = *std::max_element(energies.begin(), energies.end());
    // These are mean squares, not amplitudes, so decibels divide by 10: 20 dB down is a hundredth
    // of the loudest block.
    const double floor = loudest * std::pow(10.0, -kBodyRangeDb / 10);
    double sum = 0;
    size_t n = 0;
    for (double e : energies)
        if (e >= floor) sum += e, ++n;
    return n ? static_cast<float>(std::sqrt(sum / static_cast<double>(n))) : 0.0f;
}

void levelBody(Samples& s, float levelDb, float peak) {
    const float rms = bodyRms(s);
    float top = 0;
    for (float v : s) top = std::max(top, std::abs(v));
    if (rms <= 0 || top <= 0) return;
    // For -20 dB the target is 0.1: an RMS of 0.05 asks for gain 2, but with top 0.6 and peak 0.9
    // the limit of 1.5 wins.
    const float gain = std::min(std::pow(10.0f, levelDb / 20) / rms, peak / top);
    for (float& v : s) v *= gain;
}

Samples stretch(const Samples& s, float ratio) {
    Samples out(static_cast<size_t>(static_cast<float>(s.size()) * ratio));
    for (size_t i = 0; i < out.size(); ++i) {
        // At ratio 2, output sample 3 reads position 1.5, halfway between inputs 1 and 2. Reads
        // past the end count as silence.
        float pos = static_cast<float>(i) / ratio;
        size_t k = static_cast<size_t>(pos);
        float frac = pos - static_cast<float>(k);
        float a = k < s.size() ? s[k] : 0, b = k + 1 < s.size() ? s[k + 1] : 0;
        out[i] = a + (b - a) * frac;
    }
    return out;
}

void echo(Samples& s, float delaySeconds, float feedback, float wet) {
    size_t delay = samplesFor(delaySeconds);
    // Six extra delays leave room for six repeats of every input sample; later ones are cut off.
    Samples line(s.size() + delay * 6, 0.0f);
    s.resize(line.size(), 0.0f);
    for (size_t i = 0; i < s.size(); ++i) {
        float delayed = i >= delay ? line[i - delay] : 0.0f;
        // The line must take the dry sample before the wet echo is added to it below. With
        // feedback 0.5 and wet 0.4, a single 1.0 repeats as 0.4, 0.2, 0.1.
        line[i] = s[i] + delayed * feedback;
        s[i] += delayed * wet;
    }
}

void saturate(Samples& s, float drive) {
    // Dividing by this maps an input of 1 back to 1 whatever the drive, which must not be 0.
    float norm = std::tanh(drive);
    for (float& v : s) v = std::tanh(v * drive) / norm;
}

}  // namespace datagen
