// The sound effects, synthesised from oscillators, noise and filters.
#include "sound_effects.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "dsp.h"
#include "sound_check.h"
#include "voices.h"
#include "wav_writer.h"

namespace datagen {

namespace {

// A bright laser chirp falling in pitch, with a breath of air on its attack.
Samples playerShot() {
    Samples s(samplesFor(0.16f));
    Noise noise(3);
    StateVariableFilter tone(1.2f), air(0.8f);
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = timeOf(i);
        float freq = 1500 * std::exp(-t * 20) + 260;
        phase += freq / kSampleRate;
        float square = std::tanh(4 * std::sin(2 * kPi * phase));
        float hiss = noise.next();
        tone.run(square + hiss * 0.5f * std::exp(-t * 90), 5200);
        air.run(hiss, 9000);
        s[i] = tone.low() * punch(t, 0.002f, 18) + air.band() * 0.25f * punch(t, 0.001f, 70);
    }
    return s;
}

// A soft knock: a burst of noise whose band closes down and a short falling tock.
// It plays many times a second, so nothing in it holds a pitch.
Samples hitTick() {
    Samples s(samplesFor(0.07f));
    Noise noise(5);
    StateVariableFilter knock(1.4f);
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = timeOf(i);
        knock.run(noise.next(), 2600 * std::exp(-t * 30) + 500);
        phase += (700 * std::exp(-t * 45) + 180) / kSampleRate;
        float tock = std::sin(2 * kPi * phase) * std::exp(-t * 70);
        s[i] = (knock.band() * 0.9f * std::exp(-t * 110) + tock * 0.7f) * punch(t, 0.001f, 0);
    }
    return s;
}

// An explosion: a bright crack that closes down fast, a noisy body under 1 kHz,
// a deep rumble and a falling thump. Every part decays from the start, so the
// bulk of the sound is in its first third, and the whole has died away to
// about -40 dB by its end: a restart cuts little, and nothing is cut off.
struct Blast {
    float seconds;
    float crackHz;  // where the crack's filter opens
    float bodyHz;   // the body's filter, falling from here towards 150 Hz
    float thumpHz;  // start of the thump's fall
    float crackLevel;
    std::uint32_t seed;
};

// exp(-kDieAway) is -40 dB.
constexpr float kDieAway = 4.6f;

Samples blast(const Blast& b) {
    Samples s(samplesFor(b.seconds));
    Noise noise(b.seed), rumbleNoise(b.seed * 7 + 1);
    StateVariableFilter crack(0.8f), body(0.9f), bodyTwo(0.7f), rumble(0.7f);
    const float length = b.seconds;
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = timeOf(i);
        float along = t / length;
        float n = noise.next();
        crack.run(n, b.crackHz * std::exp(-t * 14) + 300);
        body.run(n, b.bodyHz * std::exp(-along * 2.2f) + 150);
        bodyTwo.run(body.low(), b.bodyHz * 1.2f * std::exp(-along * 2.2f) + 180);
        rumble.run(rumbleNoise.next(), 70 + 80 * (1 - along));
        phase += (b.thumpHz * std::exp(-t * 7) + 38) / kSampleRate;
        float thump = std::sin(2 * kPi * phase) * std::exp(-t * 9);
        float crackPart = crack.low() * b.crackLevel * punch(t, 0.0015f, 22);
        // The body falls fast at first and then slower, as a cloud of smoke thins.
        float bodyFall = 0.6f * std::exp(-along * kDieAway * 1.5f) + 0.4f * std::exp(-along * kDieAway);
        float bodyPart = bodyTwo.low() * 2.4f * bodyFall * std::min(t / 0.004f, 1.0f);
        float rumblePart = rumble.low() * 2.4f * std::exp(-along * kDieAway) * std::min(t / 0.02f, 1.0f);
        s[i] = crackPart + bodyPart + rumblePart + thump * 0.7f * std::min(t / 0.003f, 1.0f);
    }
    // Only some saturation: the crack keeps its edge over the body.
    saturate(s, 0.8f);
    return s;
}

Samples smallExplosion() {
    return blast({.seconds = 0.7f, .crackHz = 5200, .bodyHz = 1400, .thumpHz = 130, .crackLevel = 1.2f, .seed = 7});
}

// Several blasts on top of a long rumble, with crackle as it dies away.
Samples bigExplosion() {
    const float seconds = 2.4f;
    Samples s(samplesFor(seconds), 0.0f);
    mixInto(s,
            blast({.seconds = seconds, .crackHz = 6500, .bodyHz = 1200, .thumpHz = 90, .crackLevel = 1.3f, .seed = 11}),
            0, 1.0f);
    mixInto(s, blast({.seconds = 1.2f, .crackHz = 4200, .bodyHz = 1000, .thumpHz = 70, .crackLevel = 0.9f, .seed = 13}),
            samplesFor(0.22f), 0.6f);
    mixInto(s, blast({.seconds = 0.9f, .crackHz = 3000, .bodyHz = 900, .thumpHz = 55, .crackLevel = 0.8f, .seed = 17}),
            samplesFor(0.5f), 0.45f);
    s.resize(samplesFor(seconds));
    Noise sparkle(23);
    StateVariableFilter crackle(3);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = timeOf(i);
        crackle.run(sparkle.next() > 0.992f ? 1.0f : 0.0f, 2500);
        s[i] += crackle.band() * 0.4f * std::exp(-t / seconds * kDieAway) * (t > 0.3f ? 1.0f : 0.0f);
    }
    // The blasts on top of each other stand out of the rumble; this brings them
    // back to one explosion's edge.
    saturate(s, 0.6f);
    return s;
}

// The player's ship: a falling power-down whine over an explosion.
Samples playerDeath() {
    const float seconds = 1.6f;
    Samples s =
        blast({.seconds = seconds, .crackHz = 5000, .bodyHz = 1300, .thumpHz = 100, .crackLevel = 1.2f, .seed = 29});
    StateVariableFilter tone(1.5f);
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = timeOf(i);
        float freq = 900 * std::exp(-t * 2.6f) + 50 + 12 * std::sin(2 * kPi * 9 * t);
        phase += freq / kSampleRate;
        float saw = 2 * (phase - std::floor(phase)) - 1;
        tone.run(saw, 2400);
        s[i] = s[i] * 0.8f + tone.low() * 0.45f * punch(t, 0.01f, kDieAway / seconds);
    }
    saturate(s, 0.8f);
    return s;
}

// The final boss's arrival: a rising two-stage warning siren, three times. Each
// cycle swells in and fades out, so no cycle starts with a step.
Samples warningSiren() {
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
        // Raised-cosine edges: 20 ms in, 64 ms out.
        float in = std::min(within / 0.025f, 1.0f), out = std::clamp((1 - within) / 0.08f, 0.0f, 1.0f);
        float gate = (0.5f - 0.5f * std::cos(kPi * in)) * (0.5f - 0.5f * std::cos(kPi * out));
        s[i] = tone.low() * gate * (t < cycle * 3 ? 1.0f : 0.0f);
    }
    return s;
}

// The effects' levels, as the loudness of their body in dB: the shot, heard
// many times a second, sits well under the explosions it leads to.
struct Finish {
    float peak;
    float levelDb;  // RMS of the loud part, dBFS
};

Samples finished(Samples s, Finish f) {
    fadeEdges(s, 0.003f, 0.03f);
    levelBody(s, f.levelDb, f.peak);
    s.front() = 0;
    s.back() = 0;
    return s;
}

// The explosions' peak: under the music, a blast's crack stays clear of the
// output's limiter.
constexpr float kBlastPeak = 0.75f;

// A common kill sits under the blasts that matter: a boss's death is the loudest
// thing in the game, at least 4 LU over it.
constexpr float kKillPeak = 0.6f, kBossBlastPeak = 0.86f;

Samples finishedShot() { return finished(playerShot(), {.peak = 0.8f, .levelDb = -25.0f}); }
// The hit tells a shot landed: as loud as the music while it sounds.
Samples finishedTick() { return finished(hitTick(), {.peak = 0.7f, .levelDb = -16.5f}); }
Samples finishedSmall() { return finished(smallExplosion(), {.peak = kKillPeak, .levelDb = -13.0f}); }
Samples finishedBig() { return finished(bigExplosion(), {.peak = kBossBlastPeak, .levelDb = -11.0f}); }
Samples finishedDeath() { return finished(playerDeath(), {.peak = kBlastPeak, .levelDb = -13.0f}); }
Samples finishedSiren() { return finished(warningSiren(), {.peak = 0.75f, .levelDb = -17.0f}); }
Samples finishedFortress() { return finished(fortressVoice(), {.peak = 0.8f, .levelDb = -17.0f}); }
Samples finishedCarrier() { return finished(carrierVoice(), {.peak = 0.8f, .levelDb = -17.0f}); }

}  // namespace

const std::vector<SoundSpec>& soundCatalogue() {
    static const std::vector<SoundSpec> catalogue = {
        {.sound = Sound::BossArrives, .synthesise = finishedSiren},
        {.sound = Sound::PlayerShot, .synthesise = finishedShot},
        {.sound = Sound::PlayerDestroyed, .synthesise = finishedDeath},
        {.sound = Sound::Hit, .synthesise = finishedTick},
        {.sound = Sound::EnemyDestroyed, .synthesise = finishedSmall},
        {.sound = Sound::BossDestroyed, .synthesise = finishedBig},
        {.sound = Sound::TobiSeriVoice, .synthesise = finishedFortress},
        {.sound = Sound::BasySeriVoice, .synthesise = finishedCarrier},
    };
    return catalogue;
}

void writeSound(const SoundSpec& sound, const std::string& directory) {
    const Samples s = sound.synthesise();
    if (std::string fault = soundFault(s); !fault.empty()) throw std::runtime_error(fault);
    if (sound.explosion())
        if (std::string fault = explosionFault(s); !fault.empty()) throw std::runtime_error(fault);
    writeWav(directory + "/" + sound.file(), s);
}

}  // namespace datagen
