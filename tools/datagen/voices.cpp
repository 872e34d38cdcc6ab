// Boss voices: a line spoken by espeak-ng, then lowered, ring-modulated and given a
// radio echo so it sounds like a machine talking. Where espeak-ng is missing a buzzing
// formant voice takes its place, so the build never depends on it.
#include "voices.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace datagen {

namespace {

struct VoiceLine {
    const char* text;
    const char* espeakVoice;
    int wordsPerMinute;
    int pitch;      // espeak pitch 0..99
    float lower;    // stretch ratio: > 1 is slower and deeper
    float ringHz;   // ring-modulation frequency
    float ringMix;  // 0 dry .. 1 fully ring-modulated
    float echoSeconds;
    float fallbackHz;  // buzz pitch of the fallback voice
    int fallbackSyllables;
};

const VoiceLine kCarrier{
    .text = "Intruder! Turn back, or sink!",
    .espeakVoice = "en-us",
    .wordsPerMinute = 165,
    .pitch = 35,
    .lower = 1.15f,
    .ringHz = 55,
    .ringMix = 0.55f,
    .echoSeconds = 0.09f,
    .fallbackHz = 95,
    .fallbackSyllables = 7,
};
const VoiceLine kFortress{
    .text = "You have come far. Now you will fall!",
    .espeakVoice = "en-gb",
    .wordsPerMinute = 160,
    .pitch = 20,
    .lower = 1.28f,
    .ringHz = 38,
    .ringMix = 0.6f,
    .echoSeconds = 0.13f,
    .fallbackHz = 70,
    .fallbackSyllables = 9,
};

// Above this the lowered voice gets kPresenceLift times its own level added back.
constexpr float kPresenceHz = 1600;
constexpr float kPresenceLift = 2.2f;

std::uint32_t readU32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Runs espeak-ng and returns its 16-bit mono samples at kSampleRate, or nothing.
Samples speak(const VoiceLine& line) {
    // espeak-ng's sound library leaves a folder in TMPDIR and a file in HOME
    // even when it only writes to standard output: give it folders of its own.
    std::error_code ignored;
    std::string scratch = (std::filesystem::temp_directory_path(ignored) / "orq-espeak-XXXXXX").string();
    if (!mkdtemp(scratch.data())) return {};
    std::string command = "HOME='" + scratch + "' TMPDIR='" + scratch +
                          "' XDG_RUNTIME_DIR= XDG_CONFIG_HOME= espeak-ng -v " + line.espeakVoice + " -s " +
                          std::to_string(line.wordsPerMinute) + " -p " + std::to_string(line.pitch) + " --stdout \"" +
                          line.text + "\" 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::vector<unsigned char> bytes;
    int status = -1;
    if (pipe) {
        unsigned char buffer[65536];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
        status = pclose(pipe);
    }
    std::filesystem::remove_all(scratch, ignored);
    if (status != 0 || bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0) return {};

    // Walk the chunks; espeak writing to a pipe cannot know the data size, so the data
    // chunk runs to the end of the stream.
    std::uint32_t rate = 0;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        std::uint32_t size = readU32(&bytes[pos + 4]);
        if (std::memcmp(&bytes[pos], "fmt ", 4) == 0 && pos + 16 <= bytes.size()) rate = readU32(&bytes[pos + 12]);
        if (std::memcmp(&bytes[pos], "data", 4) == 0) {
            Samples s;
            for (size_t i = pos + 8; i + 1 < bytes.size(); i += 2)
                s.push_back(static_cast<float>(static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8))) / 32768.0f);
            if (rate == 0) return {};
            return rate == kSampleRate ? s : stretch(s, static_cast<float>(kSampleRate) / static_cast<float>(rate));
        }
        pos += 8 + size + (size & 1);
    }
    return {};
}

// A buzzing source through moving vowel formants, one vowel per syllable.
Samples formantVoice(const VoiceLine& line) {
    struct Vowel {
        float f1, f2;
    };
    const Vowel vowels[] = {{730, 1090}, {530, 1840}, {300, 870}, {570, 840}, {270, 2290}, {640, 1190}};
    const float syllable = 0.2f;
    Samples out(samplesFor(syllable * static_cast<float>(line.fallbackSyllables) + 0.2f));
    StateVariableFilter f1(6), f2(8);
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = timeOf(i);
        int index = static_cast<int>(t / syllable);
        float within = t / syllable - static_cast<float>(index);
        const Vowel& v = vowels[(index * 7 + 3) % 6];
        float pitch = line.fallbackHz * (1.1f - 0.2f * t / timeOf(out.size()));
        phase += pitch / kSampleRate;
        phase -= std::floor(phase);
        float buzz = 2 * phase - 1;
        f1.run(buzz, v.f1);
        f2.run(buzz, v.f2);
        float gate = index < line.fallbackSyllables ? std::sin(kPi * std::min(within * 1.25f, 1.0f)) : 0.0f;
        out[i] = (f1.band() + 0.6f * f2.band()) * gate;
    }
    return out;
}

Samples robotise(Samples s, const VoiceLine& line) {
    s = stretch(s, line.lower);
    for (size_t i = 0; i < s.size(); ++i) {
        float carrier = std::sin(2 * kPi * line.ringHz * timeOf(i));
        s[i] = s[i] * (1 - line.ringMix) + s[i] * carrier * line.ringMix * 1.6f;
    }
    // Radio band: cut the deepest rumble and the hiss, and lift the presence
    // region the lowering took away, so the words stay clear.
    StateVariableFilter band(0.8f), presence(0.7f);
    OnePoleLowPass top;
    for (float& v : s) {
        band.run(v, 160);
        presence.run(v, kPresenceHz);
        v = top.run(v - band.low() + kPresenceLift * presence.high(), 7000);
    }
    saturate(s, 2.2f);
    echo(s, line.echoSeconds, 0.3f, 0.35f);
    return s;
}

Samples voice(const VoiceLine& line) {
    Samples spoken = speak(line);
    if (spoken.size() < samplesFor(0.3f)) spoken = formantVoice(line);
    Samples s = robotise(spoken, line);
    // Drop the silent tail the echo leaves.
    size_t end = s.size();
    while (end > 0 && std::abs(s[end - 1]) < 0.01f) --end;
    s.resize(std::min(s.size(), end + samplesFor(0.05f)));
    return s;
}

}  // namespace

Samples carrierVoice() { return voice(kCarrier); }
Samples fortressVoice() { return voice(kFortress); }

}  // namespace datagen
