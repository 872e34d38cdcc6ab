// The eight sound effects, synthesised from oscillators, noise and filters.
#include "sound_effects.h"

#include "dsp.h"
#include "voices.h"
#include "wav_writer.h"

#include <cmath>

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

// A noise burst with a falling filter and a low thump.
Samples blast(float seconds, float brightness, float decay, float thumpHz, std::uint32_t seed)
{
    Samples s(samplesFor(seconds));
    Noise noise(seed);
    StateVariableFilter body(0.9f);
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = timeOf(i);
        body.run(noise.next(), brightness * std::exp(-t * 4.5f) + 180);
        phase += (thumpHz * std::exp(-t * 7) + 38) / kSampleRate;
        float thump = std::sin(2 * kPi * phase) * std::exp(-t * 9);
        s[i] = (body.low() * 1.4f + thump * 0.9f) * punch(t, 0.003f, decay);
    }
    saturate(s, 1.8f);
    return s;
}

Samples smallExplosion() { return blast(0.6f, 5200, 6.5f, 120, 7); }

// Several blasts on top of a long rumble, with crackle as it dies away.
Samples bigExplosion()
{
    Samples s(samplesFor(2.3f), 0.0f);
    mixInto(s, blast(1.4f, 6500, 3.2f, 90, 11), 0, 1.0f);
    mixInto(s, blast(1.0f, 4200, 4.0f, 70, 13), samplesFor(0.22f), 0.8f);
    mixInto(s, blast(1.2f, 3000, 3.5f, 55, 17), samplesFor(0.55f), 0.75f);
    Noise noise(19), sparkle(23);
    OnePoleLowPass rumble;
    StateVariableFilter crackle(3);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = timeOf(i);
        float low = rumble.run(noise.next(), 260) * 2.2f * punch(t, 0.05f, 1.5f);
        float spark = sparkle.next();
        crackle.run(spark > 0.985f ? 1.0f : 0.0f, 2500);
        s[i] += low + crackle.band() * 0.5f * std::exp(-t * 1.2f) * (t > 0.3f ? 1.0f : 0.0f);
    }
    saturate(s, 2.2f);
    return s;
}

// The player's ship: a falling power-down whine over an explosion.
Samples playerDeath()
{
    Samples s = blast(1.5f, 4800, 2.6f, 100, 29);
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
Samples finishedBig() { return finished(bigExplosion(), 0.9f); }
Samples finishedDeath() { return finished(playerDeath(), 0.9f); }
Samples finishedSiren() { return finished(warningSiren(), 0.75f); }
Samples finishedFortress() { return finished(fortressVoice(), 0.85f); }
Samples finishedCarrier() { return finished(carrierVoice(), 0.85f); }

}  // namespace

const std::vector<SoundSpec>& soundCatalogue()
{
    static const std::vector<SoundSpec> catalogue = {
        {"sample.wav", finishedSiren},    {"jikifire.wav", finishedShot}, {"jikisi.wav", finishedDeath},
        {"zakohit.wav", finishedTick},    {"zakosi.wav", finishedSmall},  {"bosssi.wav", finishedBig},
        {"tobiru.wav", finishedFortress}, {"bus.wav", finishedCarrier},
    };
    return catalogue;
}

void writeSound(const SoundSpec& sound, const std::string& directory)
{
    writeWav(directory + "/" + sound.file, sound.synthesise());
}

}  // namespace datagen
