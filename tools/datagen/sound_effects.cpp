// The eight sound effects, synthesised from oscillators, noise and filters.
#include "sound_effects.h"

#include "dsp.h"
#include "sound_check.h"
#include "voices.h"
#include "wav_writer.h"

#include <cmath>
#include <stdexcept>

namespace datagen {

namespace {

// A bright laser chirp falling in pitch.
Samples playerShot()
{
    Samples s(samplesFor(0.17f));
    Noise noise(3);
    StateVariableFilter tone(1.2f);
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = timeOf(i);
        float freq = 1500 * std::exp(-t * 20) + 260;
        phase += freq / kSampleRate;
        float square = std::tanh(4 * std::sin(2 * kPi * phase));
        float hiss = noise.next() * std::exp(-t * 90) * 0.5f;
        tone.run(square + hiss, 5200);
        s[i] = tone.low() * punch(t, 0.002f, 16);
    }
    return s;
}

// A short metallic tick; it plays very often, so it stays short and light.
Samples hitTick()
{
    Samples s(samplesFor(0.06f));
    Noise noise(5);
    StateVariableFilter click(2.5f);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = timeOf(i);
        click.run(noise.next(), 3200);
        float ping = std::sin(2 * kPi * 2300 * t) * 0.6f + std::sin(2 * kPi * 3470 * t) * 0.3f;
        s[i] = (click.band() * 0.8f * std::exp(-t * 160) + ping * std::exp(-t * 75)) * punch(t, 0.001f, 0);
    }
    return s;
}

// An explosion that sounds for its whole length: a bright crack that closes down
// fast, a noisy body under 1 kHz that rolls on, a deep rumble and a falling thump.
struct Blast {
    float seconds;
    float crackHz;  // where the crack's filter opens
    float bodyHz;   // the body's filter, falling from here towards 150 Hz
    float thumpHz;  // start of the thump's fall
    float crackLevel;
    std::uint32_t seed;
};

Samples blast(const Blast& b)
{
    Samples s(samplesFor(b.seconds));
    Noise noise(b.seed), rumbleNoise(b.seed * 7 + 1);
    StateVariableFilter crack(0.8f), body(0.9f), bodyTwo(0.7f), rumble(0.7f);
    // The decay rates scale with the length, so every blast dies away only at its end.
    const float length = b.seconds;
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = timeOf(i);
        float left = 1 - t / length;
        float n = noise.next();
        crack.run(n, b.crackHz * std::exp(-t * 14) + 300);
        body.run(n, b.bodyHz * std::exp(-t * 2.2f / length) + 150);
        bodyTwo.run(body.low(), b.bodyHz * 1.2f * std::exp(-t * 2.2f / length) + 180);
        rumble.run(rumbleNoise.next(), 90 + 60 * left);
        phase += (b.thumpHz * std::exp(-t * 7) + 38) / kSampleRate;
        float thump = std::sin(2 * kPi * phase) * std::exp(-t * 8);
        float crackPart = crack.low() * b.crackLevel * punch(t, 0.002f, 16);
        float bodyPart = bodyTwo.low() * 2.6f * punch(t, 0.004f, 3.0f / length);
        float rumblePart = rumble.low() * 4.0f * std::sqrt(std::max(left, 0.0f)) * punch(t, 0.02f, 1.2f / length);
        s[i] = crackPart + bodyPart + rumblePart + thump * 0.8f * punch(t, 0.003f, 0);
    }
    saturate(s, 1.6f);
    return s;
}

Samples smallExplosion() { return blast({.seconds = 0.6f, .crackHz = 4800, .bodyHz = 900, .thumpHz = 130, .crackLevel = 0.9f, .seed = 7}); }

// Several blasts on top of a long rumble, with crackle as it dies away.
Samples bigExplosion()
{
    Samples s(samplesFor(2.3f), 0.0f);
    mixInto(s, blast({.seconds = 2.3f, .crackHz = 6000, .bodyHz = 800, .thumpHz = 90, .crackLevel = 1.0f, .seed = 11}), 0, 1.0f);
    mixInto(s, blast({.seconds = 1.4f, .crackHz = 4200, .bodyHz = 700, .thumpHz = 70, .crackLevel = 0.8f, .seed = 13}), samplesFor(0.25f), 0.7f);
    mixInto(s, blast({.seconds = 1.2f, .crackHz = 3000, .bodyHz = 600, .thumpHz = 55, .crackLevel = 0.7f, .seed = 17}), samplesFor(0.6f), 0.6f);
    s.resize(samplesFor(2.3f));
    Noise sparkle(23);
    StateVariableFilter crackle(3);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = timeOf(i);
        crackle.run(sparkle.next() > 0.985f ? 1.0f : 0.0f, 2500);
        s[i] += crackle.band() * 0.5f * std::exp(-t * 1.2f) * (t > 0.3f ? 1.0f : 0.0f);
    }
    saturate(s, 1.8f);
    return s;
}

// The player's ship: a falling power-down whine over an explosion.
Samples playerDeath()
{
    Samples s = blast({.seconds = 1.5f, .crackHz = 4500, .bodyHz = 850, .thumpHz = 100, .crackLevel = 0.9f, .seed = 29});
    StateVariableFilter tone(1.5f);
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = timeOf(i);
        float freq = 900 * std::exp(-t * 2.6f) + 50 + 12 * std::sin(2 * kPi * 9 * t);
        phase += freq / kSampleRate;
        float saw = 2 * (phase - std::floor(phase)) - 1;
        tone.run(saw, 2400);
        s[i] = s[i] * 0.75f + tone.low() * 0.6f * punch(t, 0.01f, 1.6f);
    }
    saturate(s, 2.0f);
    return s;
}

// The final boss's arrival: a rising two-stage warning siren, three times.
Samples warningSiren()
{
    const float cycle = 0.8f;
    Samples s(samplesFor(cycle * 3 + 0.2f));
    StateVariableFilter tone(1.0f);
    float phase = 0, phase2 = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = timeOf(i);
        float within = std::fmod(t, cycle) / cycle;
        float rise = within < 0.7f ? within / 0.7f : 1.0f;
        float freq = 420 + 480 * rise * rise * (3 - 2 * rise);
        phase += freq / kSampleRate;
        phase2 += freq * 1.505f / kSampleRate;
        float wave = std::tanh(2.5f * std::sin(2 * kPi * phase)) + 0.35f * std::sin(2 * kPi * phase2);
        tone.run(wave, 2600);
        float gate = within < 0.92f ? 1.0f : 1 - (within - 0.92f) / 0.08f;
        s[i] = tone.low() * gate * (t < cycle * 3 ? 1.0f : 0.0f);
    }
    return s;
}

Samples finished(Samples s, float peak)
{
    fadeEdges(s, 0.003f, 0.03f);
    normalise(s, peak, 0.14f);
    s.front() = 0;
    s.back() = 0;
    return s;
}

Samples finishedShot() { return finished(playerShot(), 0.8f); }
Samples finishedTick() { return finished(hitTick(), 0.6f); }
Samples finishedSmall() { return finished(smallExplosion(), 0.85f); }
Samples finishedBig() { return finished(bigExplosion(), 0.88f); }
Samples finishedDeath() { return finished(playerDeath(), 0.88f); }
Samples finishedSiren() { return finished(warningSiren(), 0.75f); }
Samples finishedFortress() { return finished(fortressVoice(), 0.8f); }
Samples finishedCarrier() { return finished(carrierVoice(), 0.8f); }

}  // namespace

const std::vector<SoundSpec>& soundCatalogue()
{
    static const std::vector<SoundSpec> catalogue = {
        {.file = "sample.wav", .synthesise = finishedSiren},
        {.file = "jikifire.wav", .synthesise = finishedShot},
        {.file = "jikisi.wav", .synthesise = finishedDeath},
        {.file = "zakohit.wav", .synthesise = finishedTick},
        {.file = "zakosi.wav", .synthesise = finishedSmall},
        {.file = "bosssi.wav", .synthesise = finishedBig},
        {.file = "tobiru.wav", .synthesise = finishedFortress},
        {.file = "bus.wav", .synthesise = finishedCarrier},
    };
    return catalogue;
}

void writeSound(const SoundSpec& sound, const std::string& directory)
{
    const Samples s = sound.synthesise();
    if (std::string fault = soundFault(s); !fault.empty()) throw std::runtime_error(fault);
    writeWav(directory + "/" + sound.file, s);
}

}  // namespace datagen
