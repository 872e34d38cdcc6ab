// orq-audiocheck: plays every track and sound effect through the game's own
// synthesizer, mixer and limiter (the offline device, as the tests hear it)
// and prints what a player would hear: length, loudness, peaks, clipping, the
// loop seam, the level of the opening against the close, and silences.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "data/manifest.h"
#include "loudness.h"
#include "media/music.h"
#include "media/sound_effects.h"
#include "platform/audio/midi_synth.h"
#include "platform/audio/offline_audio.h"
#include "rendered_check.h"
#include "track_score.h"

namespace {

using audiocheck::Stereo;

// The channels the generated tracks give their parts.
constexpr int kLeadChannel = 0;
constexpr int kFigureChannel = 3;
constexpr int kBassChannel = 4;
constexpr int kDrumChannel = 9;
constexpr uint16_t kAllChannels = 0xFFFF;
// The chords and the running figure: a bar where neither starts a note rests.
constexpr uint16_t kAccompanimentChannels = 1u << 2 | 1u << kFigureChannel;

// The SoundFont every synthesizer here loads ("" the game's own search).
std::string gSoundFont;

// A synthesizer with that SoundFont. FluidSynth's loading is not for several
// threads at once: one at a time.
std::unique_ptr<MidiSynth> newSynth() {
    static std::mutex loading;
    std::lock_guard<std::mutex> hold(loading);
    return MidiSynth::create(gSoundFont);
}

// Where the lead should stand out, and how the parts are compared: frames of
// 100 ms, the lead's band and the kick's.
constexpr double kLeadLowHz = 200, kLeadHighHz = 5000;
constexpr double kKickLowHz = 30, kKickHighHz = 120;
constexpr double kCompareFrameSeconds = 0.1;
// A frame counts for a part only when the part sounds in it.
constexpr double kSoundingDb = -70;

// What the tracks and effects are held to.
constexpr double kLongestSpreadLu = 1.5;  // every track but the ending
// Each track has a shape of its own, so its range is its own too, within these.
constexpr double kLeastRangeLu = 4, kMostRangeLu = 10;
// The lead states a theme and brings it back, but is not one phrase over and over.
constexpr double kLeastRepeatedBars = 0.4;
constexpr size_t kLeastPhrases = 6;
constexpr double kShortestSeconds = 90, kLongestSeconds = 180;
// Mono-safe: the channels alike enough that a mono speaker loses little.
// (kLeastCorrelation, kMostMonoLossLu: loudness.h.)
constexpr double kMostLeadMonoLossDb = 2;
// The ending is calm: this far under the stage tracks' mean, and no kit in its last part.
constexpr double kEndingUnderStagesLu = 3, kEndingLastPart = 0.25;
// Effects that inform: the hit at least as loud as the music's typical
// short-term loudness in play; the boss's death this far over a common kill.
constexpr double kLeastHitOverMusicLu = 0, kLeastBossOverKillLu = 4;
constexpr double kLeastCrestDb = 12, kLoudestTailDb = -40;
constexpr double kMostEffectsOverMusicLu = 1;
constexpr double kMostLimiterShare = 0.01;
// The limiter counts as pulling while it holds the sound more than 1 dB down
// (it recovers over about a tenth of a second).
constexpr float kPulledGain = 0.891f;
constexpr double kLargestRestartStep = 0.1;
// A restart's step is looked for in the first frames after it, while the new
// play is still near silence (every effect fades in over 3 ms).
constexpr size_t kStepWindow = 4;

// The device's callback asks for blocks of this size.
constexpr int kBlock = 512;
constexpr size_t kFramesPer10Ms = kAudioRate / 100;
constexpr size_t kFramesPer20Ms = kAudioRate / 50;
// One game frame of sound at 60 Hz.
constexpr int kFramesPerGameFrame = kAudioRate / 60;

struct Rendered {
    std::vector<int16_t> pcm;
    float lowestGain = 1;
    double limitedShare = 0;  // of the blocks, those the limiter pulled more than 1 dB down
};

// Renders `frames` frames from an offline device, block by block, calling
// `atFrame` before each game frame's worth of sound.
template <typename Hook>
Rendered renderFrom(OfflineAudio& audio, size_t frames, Hook atFrame) {
    Rendered r;
    r.pcm.resize(frames * 2);
    size_t done = 0, blocks = 0, limited = 0;
    int gameFrame = 0;
    while (done < frames) {
        atFrame(gameFrame++);
        const size_t chunk = std::min<size_t>(kFramesPerGameFrame, frames - done);
        for (size_t part = 0; part < chunk;) {
            const int n = static_cast<int>(std::min<size_t>(kBlock, chunk - part));
            audio.render(r.pcm.data() + (done + part) * 2, n);
            part += static_cast<size_t>(n);
            ++blocks;
            limited += audio.limiter().gain() < kPulledGain;
        }
        done += chunk;
    }
    r.lowestGain = audio.limiter().lowestGain();
    r.limitedShare = blocks ? static_cast<double>(limited) / static_cast<double>(blocks) : 0;
    return r;
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double dbOfGain(float gain) { return 20 * std::log10(static_cast<double>(gain)); }

struct TrackReport {
    std::string file;
    bool ok = false;
    std::string why;
    double seconds = 0, lufs = 0, peak = 0, reduction = 0;
    size_t clipped = 0;
    double seamStep = 0, typicalStep = 0;
    double openingVsClose = 0;
    audiocheck::Silences silences;
    double leadLufs = 0, drumLufs = 0, bassLufs = 0, figureLufs = 0, restLufs = 0;
    double range = 0;
    // The lead against everything else in its band, frame by frame: the
    // median difference and the share of frames where the lead is on top.
    double leadOverRestDb = 0, leadOnTopShare = 0;
    // Frames where kick and bass sound within 6 dB of each other in the kick's band.
    double kickBassCloseShare = 0;
    size_t phrases = 0;
    audiocheck::BarContents bars;
    double correlation = 0, monoLoss = 0, leadMonoLoss = 0, repeatedBars = 0, shortTermMedian = 0;
    std::string plan;             // the sections' letters, as the file marks them
    size_t restBars = 0;          // bars without the accompaniment
    size_t lastPartDrumBars = 0;  // bars of the last quarter with the kit
};

// One play of the track with only some channels sounding, as the synthesizer
// plays it (without the game's level for the track).
Stereo renderPart(const std::vector<uint8_t>& midi, uint16_t channels, size_t frames) {
    OfflineAudio audio(newSynth());
    std::unique_ptr<MidiPlayer> player = audio.newMidiPlayer();
    const std::vector<uint8_t> part = audiocheck::onlyChannels(midi, channels);
    if (!player || !player->load(part.data(), part.size())) return {};
    player->play(1);
    Rendered r = renderFrom(audio, frames, [](int) {});
    return audiocheck::fromPcm16(r.pcm.data(), r.pcm.size());
}

// Prints what missed its range; the exit code says whether anything did.
int reportMisses(const std::vector<std::string>& misses) {
    if (misses.empty()) {
        std::printf("\nevery figure in range\n");
        return 0;
    }
    std::printf("\nmisses (%zu):\n", misses.size());
    for (const std::string& m : misses) std::printf("  %s\n", m.c_str());
    return 1;
}

// Distinct four-bar phrases of the lead, rests left out.
size_t distinctPhrases(const std::vector<std::string>& bars) {
    std::set<std::string> phrases;
    for (size_t at = 0; at + 4 <= bars.size(); at += 4) {
        std::string phrase;
        for (size_t b = at; b < at + 4; ++b) phrase += bars[b] + "|";
        if (phrase != "||||") phrases.insert(phrase);
    }
    return phrases.size();
}

// Of the frames where `a` sounds, those where it is over `b`, and the median of a - b.
std::pair<double, double> over(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> differences;
    size_t onTop = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] < kSoundingDb) continue;
        differences.push_back(a[i] - b[i]);
        onTop += a[i] > b[i];
    }
    if (differences.empty()) return {0, 0};
    return {audiocheck::median(differences), static_cast<double>(onTop) / static_cast<double>(differences.size())};
}

double closeShare(const std::vector<double>& a, const std::vector<double>& b, double withinDb) {
    size_t both = 0, close = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] < kSoundingDb || b[i] < kSoundingDb) continue;
        ++both;
        close += std::abs(a[i] - b[i]) < withinDb;
    }
    return both ? static_cast<double>(close) / static_cast<double>(both) : 0;
}

TrackReport checkTrack(const std::string& file, const std::string& wavOut) {
    TrackReport t;
    t.file = file;
    const std::vector<uint8_t> midi = readFile(file);
    const std::optional<audiocheck::MidiTiming> timing = audiocheck::timingOf(midi);
    if (!timing) {
        t.why = "not a MIDI file we can read";
        return t;
    }
    t.seconds = timing->seconds;
    t.bars = audiocheck::barContents(midi, kLeadChannel, kDrumChannel, kAccompanimentChannels);
    for (const auto& [name, bar] : t.bars.sections) t.plan += name;
    for (bool a : t.bars.accompanied) t.restBars += !a;
    const size_t barCount = t.bars.drums.size();
    for (size_t b = barCount - static_cast<size_t>(static_cast<double>(barCount) * kEndingLastPart); b < barCount; ++b)
        t.lastPartDrumBars += !t.bars.drums[b].empty();
    t.repeatedBars = audiocheck::repeatedBarShare(t.bars.lead);
    const size_t play = static_cast<size_t>(std::llround(timing->seconds * kAudioRate));
    const size_t bar = static_cast<size_t>(std::llround(timing->barSeconds * kAudioRate));

    // The game's own way in: the music object on the device, as the game plays it.
    auto synth = newSynth();
    if (!synth || !synth->hasSoundFont()) {
        t.why = "no synthesizer or no SoundFont";
        return t;
    }
    OfflineAudio audio(std::move(synth));
    Music music;
    music.setDevice(&audio);
    if (music.PlayMusic(file) != 0) {
        t.why = "the game could not play it";
        return t;
    }
    // One whole play and a second into the next, for the seam.
    Rendered r = renderFrom(audio, play + kAudioRate, [](int) {});
    music.ShutdownMusic();
    const Stereo all = audiocheck::fromPcm16(r.pcm.data(), r.pcm.size());
    const Stereo first(all.begin(), all.begin() + static_cast<long>(play * 2));

    t.lufs = audiocheck::integratedLoudness(first, kAudioRate);
    t.peak = audiocheck::peakDb(all);
    t.reduction = dbOfGain(r.lowestGain);
    t.clipped = audiocheck::clippedSamples(r.pcm.data(), r.pcm.size());
    t.seamStep = audiocheck::largestStep(all, play - kFramesPer10Ms, play + kFramesPer10Ms);
    t.typicalStep = audiocheck::stepPercentile(first, 0.9999);
    t.openingVsClose = audiocheck::loudnessOfSpan(first, kAudioRate, 0, 4 * bar) -
                       audiocheck::loudnessOfSpan(first, kAudioRate, play - 4 * bar, play);
    // Silence before the first note is the track's own business; after it, none.
    size_t firstSound = 0;
    while (firstSound < play && r.pcm[firstSound * 2] == 0 && r.pcm[firstSound * 2 + 1] == 0) ++firstSound;
    t.silences = audiocheck::innerSilences(r.pcm.data(), firstSound, play + kAudioRate, kFramesPer20Ms);
    t.range = audiocheck::loudnessRange(first, kAudioRate);
    t.correlation = audiocheck::correlation(first);
    t.monoLoss = audiocheck::monoLossLu(first, kAudioRate);
    t.shortTermMedian = audiocheck::median(audiocheck::shortTermLoudness(first, kAudioRate));
    t.phrases = distinctPhrases(t.bars.lead);
    const Stereo lead = renderPart(midi, 1u << kLeadChannel, play);
    const Stereo rest = renderPart(midi, kAllChannels & ~(1u << kLeadChannel), play);
    const Stereo drums = renderPart(midi, 1u << kDrumChannel, play);
    const Stereo bass = renderPart(midi, 1u << kBassChannel, play);
    const Stereo figure = renderPart(midi, 1u << kFigureChannel, play);
    t.leadLufs = audiocheck::integratedLoudness(lead, kAudioRate);
    t.leadMonoLoss = audiocheck::bandMonoLossDb(lead, kAudioRate, kLeadLowHz, kLeadHighHz);
    t.restLufs = audiocheck::integratedLoudness(rest, kAudioRate);
    t.drumLufs = audiocheck::integratedLoudness(drums, kAudioRate);
    t.bassLufs = audiocheck::integratedLoudness(bass, kAudioRate);
    t.figureLufs = audiocheck::integratedLoudness(figure, kAudioRate);
    std::tie(t.leadOverRestDb, t.leadOnTopShare) =
        over(audiocheck::bandLevels(lead, kAudioRate, kLeadLowHz, kLeadHighHz, kCompareFrameSeconds),
             audiocheck::bandLevels(rest, kAudioRate, kLeadLowHz, kLeadHighHz, kCompareFrameSeconds));
    t.kickBassCloseShare =
        closeShare(audiocheck::bandLevels(drums, kAudioRate, kKickLowHz, kKickHighHz, kCompareFrameSeconds),
                   audiocheck::bandLevels(bass, kAudioRate, kKickLowHz, kKickHighHz, kCompareFrameSeconds), 6);
    if (!wavOut.empty()) {
        // The whole and its stems, 16-bit stereo at the device's rate.
        auto save = [&](const std::string& name, const Stereo& pcm) {
            std::FILE* out = std::fopen((wavOut + "/" + name + ".raw").c_str(), "wb");
            if (!out) return;
            for (float v : pcm) {
                const auto sample = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767));
                std::fwrite(&sample, sizeof sample, 1, out);
            }
            std::fclose(out);
        };
        save(file, all);
        save(file + ".lead", lead);
        save(file + ".rest", rest);
        save(file + ".bass", bass);
        save(file + ".drums", drums);
    }
    t.ok = true;
    return t;
}

struct EffectReport {
    std::string file;
    bool ok = false;
    double seconds = 0, lufs = 0, peak = 0, rollOff = 0;
    double crest = 0, tail = 0, front = 0, restartStep = 0;
    size_t clipped = 0;
    audiocheck::Silences silences;
};

// The effect's shape as played: the peak over the RMS of its loud part (its
// 20 ms blocks within 20 dB of the loudest), the RMS of its last tenth under
// the loudest block, and the share of its energy in its first third.
void measureShape(const Stereo& s, EffectReport& e) {
    const size_t frames = s.size() / 2, block = kFramesPer20Ms;
    std::vector<double> energies;
    double total = 0, front = 0, tail = 0;
    for (size_t f = 0; f < frames; ++f) {
        const double v =
            0.5 * (static_cast<double>(s[f * 2]) * s[f * 2] + static_cast<double>(s[f * 2 + 1]) * s[f * 2 + 1]);
        if (f % block == 0) energies.push_back(0);
        energies.back() += v / static_cast<double>(block);
        total += v;
        if (f < frames / 3) front += v;
        if (f >= frames - frames / 10) tail += v;
    }
    if (energies.empty() || total <= 0) return;
    const double loudest = *std::max_element(energies.begin(), energies.end());
    double body = 0;
    size_t n = 0;
    for (double v : energies)
        if (v >= loudest / 100) body += v, ++n;
    e.crest = e.peak - 10 * std::log10(body / static_cast<double>(n));
    e.tail = 10 * std::log10(std::max(tail / static_cast<double>(frames / 10 ? frames / 10 : 1), 1e-20) / loudest);
    e.front = front / total;
}

// The click a restart makes: the effect is restarted over itself at each
// tenth of its length, and the first frame after it is compared with the same
// frame of a play without the restart. The new play starts from silence, so
// what differs is how the old play was let go: cut dead, the step is its
// whole level there.
double restartStep(int slot, size_t frames) {
    auto render = [slot](size_t at, bool restart) {
        OfflineAudio audio;
        SoundEffects sound;
        sound.InitSound(audio);
        std::vector<int16_t> pcm((at + 1) * 2);
        if (!sound.LoadSound(slot, kSounds[static_cast<size_t>(slot)].file))
            return audiocheck::fromPcm16(pcm.data(), pcm.size());
        sound.PlaySound(slot);
        audio.render(pcm.data(), static_cast<int>(at));
        if (restart) sound.PlaySound(slot);
        audio.render(pcm.data() + at * 2, 1);
        return audiocheck::fromPcm16(pcm.data(), pcm.size());
    };
    double largest = 0;
    for (int tenth = 1; tenth < 10; ++tenth) {
        const size_t at = frames * static_cast<size_t>(tenth) / 10;
        const Stereo with = render(at, true), without = render(at, false);
        for (size_t ch = 0; ch < 2; ++ch)
            largest = std::max(largest, static_cast<double>(std::abs(with[at * 2 + ch] - without[at * 2 + ch])));
    }
    return largest;
}

EffectReport checkEffect(int slot) {
    EffectReport e;
    e.file = kSounds[static_cast<size_t>(slot)].file;
    OfflineAudio audio;
    SoundEffects sound;
    sound.InitSound(audio);
    if (!sound.LoadSound(slot, e.file)) return e;
    sound.PlaySound(slot);
    std::vector<int16_t> pcm;
    std::vector<int16_t> block(kBlock * 2);
    while (audio.sounding(0) || pcm.empty()) {
        // The slot's handle is the device's first sound: the only one loaded.
        audio.render(block.data(), kBlock);
        pcm.insert(pcm.end(), block.begin(), block.end());
        if (pcm.size() > static_cast<size_t>(kAudioRate) * 2 * 60) break;
    }
    // Trim the last block to where the sound ended.
    while (pcm.size() > 2 && pcm[pcm.size() - 1] == 0 && pcm[pcm.size() - 2] == 0) pcm.resize(pcm.size() - 2);
    const size_t frames = pcm.size() / 2;
    const Stereo s = audiocheck::fromPcm16(pcm.data(), pcm.size());
    e.seconds = static_cast<double>(frames) / kAudioRate;
    e.lufs = audiocheck::integratedLoudness(s, kAudioRate);
    e.peak = audiocheck::peakDb(s);
    e.clipped = audiocheck::clippedSamples(pcm.data(), pcm.size());
    e.silences = audiocheck::innerSilences(pcm.data(), 0, frames - frames / 10, kFramesPer20Ms);
    e.rollOff = audiocheck::rollOffHz(s, kAudioRate, 0.95);
    measureShape(s, e);
    e.restartStep = restartStep(slot, frames);
    e.ok = true;
    return e;
}

// The sounds the game played in its first stage, by game frame, read from a
// trace of orq-headless: from the first scene change to the second stage, its
// boss's death included.
std::map<int, std::vector<int>> stageSounds(const std::string& traceFile) {
    std::map<int, std::vector<int>> sounds;
    std::ifstream in(traceFile);
    std::string line;
    int start = -1;
    auto number = [&](const std::string& key) {
        const size_t at = line.find("\"" + key + "\":");
        return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + key.size() + 3);
    };
    while (std::getline(in, line)) {
        const int frame = number("frame");
        if (line.find("\"event\":\"scene\"") != std::string::npos && start < 0) {
            start = frame;
        } else if (start >= 0 && line.find("\"event\":\"scene\",\"from\":0,\"to\":1") != std::string::npos) {
            break;
        } else if (start >= 0 && line.find("\"event\":\"sound\"") != std::string::npos) {
            sounds[frame - start].push_back(number("slot"));
        }
    }
    return sounds;
}

struct StageReport {
    double effectsLufs = 0;
    double seconds = 0;
    // Sounds restarted while still sounding, and the largest step at any of them.
    size_t restarts = 0;
    double restartStep = 0;
    double effectsLimitedShare = 0;
    // Each slot's plays in the stage: the loudness of the stage's effects over
    // the play's own length from where it starts, its median over the plays.
    std::map<int, double> medianPlayLufs;
    std::map<int, size_t> plays;
    struct Mix {
        std::string track;
        double musicLufs = 0;
        size_t clipped = 0;
        double reduction = 0;
        double limitedShare = 0;
    };
    std::vector<Mix> mixes;
};

// The stage's sounds over each playlist track, as in play: their loudness
// against the music's, and what the mix of both does at the output.
StageReport checkStage(const std::map<int, std::vector<int>>& sounds, const std::vector<TrackReport>& tracks,
                       const std::map<int, double>& secondsBySlot) {
    StageReport st;
    const int lastFrame = sounds.empty() ? 0 : sounds.rbegin()->first + 60;
    const size_t frames = static_cast<size_t>(lastFrame) * kFramesPerGameFrame;
    st.seconds = static_cast<double>(frames) / kAudioRate;
    auto play = [&](SoundEffects& sound) {
        return [&sounds, &sound](int frame) {
            auto found = sounds.find(frame);
            if (found != sounds.end())
                for (int slot : found->second) sound.PlaySound(slot);
        };
    };
    {
        OfflineAudio audio;
        SoundEffects sound;
        sound.InitSound(audio);
        LoadSoundEffects(sound);
        // Every slot loads, so a slot's handle on the device is its number.
        std::vector<size_t> restartedAt;
        Rendered r = renderFrom(audio, frames, [&](int frame) {
            auto found = sounds.find(frame);
            if (found == sounds.end()) return;
            for (int slot : found->second) {
                if (audio.sounding(slot)) restartedAt.push_back(static_cast<size_t>(frame) * kFramesPerGameFrame);
                sound.PlaySound(slot);
            }
        });
        const Stereo s = audiocheck::fromPcm16(r.pcm.data(), r.pcm.size());
        st.effectsLufs = audiocheck::integratedLoudness(s, kAudioRate);
        st.effectsLimitedShare = r.limitedShare;
        st.restarts = restartedAt.size();
        std::map<int, std::vector<double>> playLufs;
        for (const auto& [frame, slots] : sounds)
            for (int slot : slots) {
                if (!secondsBySlot.count(slot)) continue;
                const size_t from = static_cast<size_t>(frame) * kFramesPerGameFrame;
                const size_t to = from + static_cast<size_t>(secondsBySlot.at(slot) * kAudioRate);
                playLufs[slot].push_back(audiocheck::loudnessOfSpan(s, kAudioRate, from, to));
            }
        for (const auto& [slot, values] : playLufs) {
            st.medianPlayLufs[slot] = audiocheck::median(values);
            st.plays[slot] = values.size();
        }
        for (size_t at : restartedAt)
            st.restartStep = std::max(st.restartStep, audiocheck::largestStep(s, at, at + kStepWindow));
    }
    for (const TrackReport& t : tracks) {
        if (!t.ok) continue;
        OfflineAudio audio(newSynth());
        SoundEffects sound;
        sound.InitSound(audio);
        LoadSoundEffects(sound);
        Music music;
        music.setDevice(&audio);
        music.PlayMusic(t.file);
        Rendered r = renderFrom(audio, frames, play(sound));
        st.mixes.push_back({t.file, t.lufs, audiocheck::clippedSamples(r.pcm.data(), r.pcm.size()),
                            dbOfGain(r.lowestGain), r.limitedShare});
        music.ShutdownMusic();
    }
    return st;
}

struct Options {
    std::string loudnessOf;  // a raw recording to measure, and nothing else
    std::string dataDir;
    std::string soundFont;
    std::string stageTrace;
    std::string rawOut;
    std::vector<std::string> only;
    // The renderings alone: their seams, and with compareLive their sound against live play.
    bool rendered = false, compareLive = false;
    std::string musicFolder = "music";
};

[[noreturn]] void usage(const char* why) {
    std::fprintf(stderr,
                 "orq-audiocheck: %s\nusage: orq-audiocheck [--data DIR] [--soundfont SF2] [--stage TRACE.jsonl] "
                 "[--raw-out DIR] "
                 "[FILE...]\n"
                 "       orq-audiocheck --rendered|--seams [--data DIR] [--music DIR] [--soundfont SF2] [FILE...]\n",
                 why);
    std::exit(2);
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&] {
            if (i + 1 >= argc) usage(("missing value after " + arg).c_str());
            return std::string(argv[++i]);
        };
        if (arg == "--loudness-of") {
            o.loudnessOf = value();
        } else if (arg == "--data") {
            o.dataDir = value();
        } else if (arg == "--soundfont") {
            o.soundFont = std::filesystem::absolute(value()).string();
        } else if (arg == "--stage") {
            o.stageTrace = std::filesystem::absolute(value()).string();
        } else if (arg == "--raw-out") {
            o.rawOut = std::filesystem::absolute(value()).string();
        } else if (arg == "--rendered" || arg == "--seams") {
            o.rendered = true;
            o.compareLive = arg == "--rendered";
        } else if (arg == "--music") {
            o.musicFolder = std::filesystem::absolute(value()).string();
        } else if (arg == "--help" || arg == "-h") {
            usage("help");
        } else if (!arg.empty() && arg[0] == '-') {
            usage(("unknown option " + arg).c_str());
        } else {
            o.only.push_back(arg);
        }
    }
    return o;
}

bool wanted(const Options& o, const std::string& file) {
    return o.only.empty() || std::find(o.only.begin(), o.only.end(), file) != o.only.end();
}

// Mean and spread of a set of figures.
struct Spread {
    double low = 1e9, high = -1e9, sum = 0;
    int n = 0;
    void add(double v) {
        low = std::min(low, v);
        high = std::max(high, v);
        sum += v;
        ++n;
    }
};

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    // A recording of the game's output (SDL's disk audio driver): its
    // integrated loudness alone, for comparing builds.
    if (!options.loudnessOf.empty()) {
        const std::vector<uint8_t> raw = readFile(options.loudnessOf);
        std::vector<int16_t> pcm(raw.size() / 4 * 2);
        std::memcpy(pcm.data(), raw.data(), pcm.size() * sizeof(int16_t));
        if (pcm.empty()) usage(("nothing to measure in " + options.loudnessOf).c_str());
        std::printf("%.2f\n",
                    audiocheck::integratedLoudness(audiocheck::fromPcm16(pcm.data(), pcm.size()), kAudioRate));
        return 0;
    }
    gSoundFont = options.soundFont;
    if (!options.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::current_path(options.dataDir, ec);
        if (ec) usage(("cannot enter " + options.dataDir).c_str());
    }
    const std::string font = gSoundFont.empty() ? findSoundFont() : gSoundFont;
    if (font.empty())
        std::printf("note: no SoundFont installed, the tracks cannot be measured\n");
    else
        std::printf("SoundFont: %s\n\n", font.c_str());
    // What misses its mark, said once at the end; any makes the exit status 1.
    std::vector<std::string> misses;
    auto miss = [&](const std::string& what, const char* format, double value) {
        char text[160];
        std::snprintf(text, sizeof text, format, value);
        misses.push_back(what + ": " + text);
    };

    std::vector<std::string> files;
    for (const TrackRow& row : kTracks)
        if (wanted(options, row.file)) files.push_back(row.file);
    if (options.rendered) {
        audiocheck::checkRenderedTracks(files,
                                        {.musicFolder = options.musicFolder,
                                         .soundFont = gSoundFont,
                                         .compareLive = options.compareLive,
                                         .threads = std::max(1u, std::min(6u, std::thread::hardware_concurrency()))},
                                        misses);
        return reportMisses(misses);
    }
    files.clear();
    for (const TrackRow& row : kTracks)
        if (wanted(options, row.file)) files.push_back(row.file);
    // Any other MIDI file named is measured the same way.
    for (const std::string& f : options.only)
        if (f.ends_with(".mid") && std::find(files.begin(), files.end(), f) == files.end()) files.push_back(f);
    std::vector<TrackReport> tracks(files.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    const unsigned threads = std::max(1u, std::min(6u, std::thread::hardware_concurrency()));
    for (unsigned w = 0; w < threads; ++w) {
        workers.emplace_back([&] {
            for (size_t i = next++; i < files.size(); i = next++) tracks[i] = checkTrack(files[i], options.rawOut);
        });
    }
    for (std::thread& w : workers) w.join();

    std::printf("%-14s %6s %7s %6s %6s %5s %7s %7s %5s %6s %5s %5s\n", "track", "len s", "LUFS", "peak", "limit",
                "clip", "seam", "p99.99", "ratio", "open-", "LRA", "gaps");
    std::printf("%-14s %6s %7s %6s %6s %5s %7s %7s %5s %6s %5s %5s\n", "", "", "", "dBFS", "dB", "", "step", "step", "",
                "close", "LU", "");
    Spread all, playlist, ending;
    for (const TrackReport& t : tracks) {
        if (!t.ok) {
            std::printf("%-14s %s\n", t.file.c_str(), t.why.c_str());
            continue;
        }
        std::printf("%-14s %6.1f %7.1f %6.1f %6.1f %5zu %7.3f %7.3f %5.2f %6.1f %5.1f %5zu\n", t.file.c_str(),
                    t.seconds, t.lufs, t.peak, t.reduction, t.clipped, t.seamStep, t.typicalStep,
                    t.typicalStep > 0 ? t.seamStep / t.typicalStep : 0.0, t.openingVsClose, t.range, t.silences.count);
        const TrackRow* row = findTrack(t.file);
        if (row && row->role == TrackRole::Ending)
            ending.add(t.lufs);
        else
            all.add(t.lufs);
        if (row && row->role == TrackRole::Stage) playlist.add(t.lufs);
        if (t.reduction < -0.05) miss(t.file, "the limiter pulls %.1f dB", t.reduction);
        if (t.range < kLeastRangeLu || t.range > kMostRangeLu) miss(t.file, "loudness range %.1f LU", t.range);
        if (t.seconds < kShortestSeconds || t.seconds > kLongestSeconds)
            miss(t.file, "%.0f s before it repeats", t.seconds);
    }
    if (all.n) {
        std::printf("loudness but the ending's: mean %.1f LUFS, spread %.1f LU (%.1f to %.1f)", all.sum / all.n,
                    all.high - all.low, all.low, all.high);
        if (playlist.n) std::printf("; playlist spread %.1f LU", playlist.high - playlist.low);
        std::printf("\n");
        if (all.high - all.low > kLongestSpreadLu) miss("tracks", "spread over %.1f LU", all.high - all.low);
    }
    if (ending.n && playlist.n) {
        const double under = playlist.sum / playlist.n - ending.high;
        std::printf("the ending: %.1f LU under the stage tracks' mean\n", under);
        if (under < kEndingUnderStagesLu) miss("the ending", "only %.1f LU under the stage tracks", under);
    }

    // Mono and form: the left/right correlation over the track, what summing
    // to mono loses (the whole, and the lead in its band), the share of lead
    // bars that repeat an earlier bar, bars without the accompaniment, and the
    // plan of sections.
    std::printf("\n%-14s %6s %6s %6s %6s %6s %5s  %s\n", "track", "L/R", "mono", "lead", "repeat", "phrases", "rest",
                "sections");
    std::printf("%-14s %6s %6s %6s %6s %6s %5s\n", "", "corr", "loss LU", "loss dB", "bars", "", "bars");
    std::map<std::string, std::string> plans;
    for (const TrackReport& t : tracks) {
        if (!t.ok) continue;
        std::printf("%-14s %6.2f %6.1f %7.1f %5.0f%% %6zu %5zu  %s\n", t.file.c_str(), t.correlation, t.monoLoss,
                    t.leadMonoLoss, 100 * t.repeatedBars, t.phrases, t.restBars, t.plan.c_str());
        if (t.correlation < audiocheck::kLeastCorrelation) miss(t.file, "left/right correlation %.2f", t.correlation);
        if (t.monoLoss > audiocheck::kMostMonoLossLu) miss(t.file, "summed to mono it loses %.1f LU", t.monoLoss);
        if (t.leadMonoLoss > kMostLeadMonoLossDb)
            miss(t.file, "summed to mono the lead loses %.1f dB in its band", t.leadMonoLoss);
        if (t.repeatedBars < kLeastRepeatedBars)
            miss(t.file, "%.0f%% of the lead's bars repeat an earlier bar", 100 * t.repeatedBars);
        if (t.plan.empty()) misses.push_back(t.file + ": no sections marked");
        if (!t.plan.empty() && plans.count(t.plan)) misses.push_back(t.file + ": the plan of " + plans[t.plan]);
        plans.emplace(t.plan, t.file);
        const TrackRow* row = findTrack(t.file);
        if (row && row->role == TrackRole::Ending && t.lastPartDrumBars > 0)
            miss(t.file, "the kit plays in %.0f bars of its last part", static_cast<double>(t.lastPartDrumBars));
    }

    // The parts, each played alone (LUFS, against the lead), and the lead
    // against all the rest in its band, frame by frame.
    std::printf("\n%-14s %6s %6s %6s %6s %6s %7s %6s %7s\n", "track", "lead", "rest-", "bass-", "figure-", "drums-",
                "lead-rest", "lead", "kick~bass");
    std::printf("%-14s %6s %6s %6s %6s %6s %7s %6s %7s\n", "", "LUFS", "lead", "lead", "lead", "lead", "median dB",
                "on top", "frames");
    for (const TrackReport& t : tracks) {
        if (!t.ok) continue;
        std::printf("%-14s %6.1f %6.1f %6.1f %7.1f %6.1f %9.1f %5.0f%% %8.0f%%\n", t.file.c_str(), t.leadLufs,
                    t.restLufs - t.leadLufs, t.bassLufs - t.leadLufs, t.figureLufs - t.leadLufs,
                    t.drumLufs - t.leadLufs, t.leadOverRestDb, 100 * t.leadOnTopShare, 100 * t.kickBassCloseShare);
        if (t.leadOverRestDb <= 0)
            miss(t.file, "the lead is %.1f dB under the rest in its band (median frame)", t.leadOverRestDb);
    }

    // Variety: how many different bars the lead and the drums play, how many
    // four-bar lead phrases, and how many drum bars a track shares with any other.
    std::printf("\n%-14s %5s %6s %6s %7s %6s %7s %7s\n", "track", "bars", "lead", "needs", "phrases", "drums", "shared",
                "notes/s");
    std::map<std::string, std::set<std::string>> drumOwners;
    for (const TrackReport& t : tracks)
        for (const std::string& bar : t.bars.drums)
            if (!bar.empty()) drumOwners[bar].insert(t.file);
    for (const TrackReport& t : tracks) {
        if (!t.ok) continue;
        std::set<std::string> lead, drums;
        for (const std::string& bar : t.bars.lead)
            if (!bar.empty()) lead.insert(bar);
        size_t shared = 0;
        for (const std::string& bar : t.bars.drums) {
            if (bar.empty()) continue;
            drums.insert(bar);
        }
        for (const std::string& bar : drums) shared += drumOwners[bar].size() > 1;
        const size_t bars = t.bars.lead.size();
        const size_t needs = std::max<size_t>(24, (bars * 4 + 9) / 10);
        std::printf("%-14s %5zu %6zu %6zu %7zu %6zu %7zu %7.1f\n", t.file.c_str(), bars, lead.size(), needs, t.phrases,
                    drums.size(), shared, static_cast<double>(t.bars.notes) / t.seconds);
        if (t.phrases < kLeastPhrases)
            miss(t.file, "only %.0f distinct four-bar lead phrases", static_cast<double>(t.phrases));
    }

    std::printf("\n%-14s %6s %7s %6s %5s %5s %8s %6s %6s %6s %8s\n", "effect", "len s", "LUFS", "peak", "clip", "gaps",
                "95% Hz", "crest", "tail", "front", "restart");
    std::printf("%-14s %6s %7s %6s %5s %5s %8s %6s %6s %6s %8s\n", "", "", "", "dBFS", "", "", "", "dB", "dB", "third",
                "step");
    std::map<int, double> lufsBySlot, secondsBySlot;
    for (const SoundRow& row : kSounds) {
        const int slot = soundSlot(row.id);
        if (!wanted(options, row.file)) continue;
        const EffectReport e = checkEffect(slot);
        if (!e.ok) {
            std::printf("%-14s cannot be loaded\n", e.file.c_str());
            continue;
        }
        std::printf("%-14s %6.2f %7.1f %6.1f %5zu %5zu %8.0f %6.1f %6.1f %5.0f%% %8.3f\n", e.file.c_str(), e.seconds,
                    e.lufs, e.peak, e.clipped, e.silences.count, e.rollOff, e.crest, e.tail, 100 * e.front,
                    e.restartStep);
        const bool explosion = isExplosion(row.role);
        lufsBySlot[slot] = e.lufs;
        secondsBySlot[slot] = e.seconds;
        if (explosion && e.crest < kLeastCrestDb) miss(e.file, "crest factor %.1f dB", e.crest);
        if (explosion && e.tail > kLoudestTailDb) miss(e.file, "its last tenth at %.1f dB", e.tail);
        if (e.restartStep > kLargestRestartStep) miss(e.file, "a step of %.3f at a restart", e.restartStep);
    }
    // The effects against each other and against the stage music's typical
    // short-term loudness, at the game's levels: an effect's loudness over its
    // own length (most are shorter than a 3 s window: it is how loud it is
    // while it sounds).
    Spread musicShortTerm;
    for (const TrackReport& t : tracks)
        if (t.ok && findTrack(t.file) && findTrack(t.file)->role == TrackRole::Stage)
            musicShortTerm.add(t.shortTermMedian);
    if (musicShortTerm.n) {
        const double music = musicShortTerm.sum / musicShortTerm.n;
        std::printf("\nthe stage music's short-term loudness (median): %.1f LUFS; the effects against it:", music);
        for (const SoundRow& row : kSounds)
            if (lufsBySlot.count(soundSlot(row.id)))
                std::printf(" %s %+.1f", row.file, lufsBySlot[soundSlot(row.id)] - music);
        std::printf("\n");
        for (const SoundRow& row : kSounds) {
            if (row.role != SoundRole::Hit || !lufsBySlot.count(soundSlot(row.id))) continue;
            const double over = lufsBySlot[soundSlot(row.id)] - music;
            if (over < kLeastHitOverMusicLu) miss(row.file, "%.1f LU against the music's short-term loudness", over);
        }
    }
    double boss = -200, kill = -200;
    for (const SoundRow& row : kSounds) {
        if (!lufsBySlot.count(soundSlot(row.id))) continue;
        if (row.role == SoundRole::BossKill) boss = std::max(boss, lufsBySlot[soundSlot(row.id)]);
        if (row.role == SoundRole::Kill) kill = std::max(kill, lufsBySlot[soundSlot(row.id)]);
    }
    if (boss > -200 && kill > -200) {
        std::printf("the boss's death %.1f LU over a common kill\n", boss - kill);
        if (boss - kill < kLeastBossOverKillLu)
            miss("the boss's death", "only %.1f LU over a common kill", boss - kill);
    }

    if (!options.stageTrace.empty()) {
        const std::map<int, std::vector<int>> sounds = stageSounds(options.stageTrace);
        if (sounds.empty()) {
            std::printf("\nstage: no sounds found in %s\n", options.stageTrace.c_str());
        } else {
            std::vector<TrackReport> stageTracks;
            for (const TrackReport& t : tracks)
                if (t.ok) stageTracks.push_back(t);
            const StageReport st = checkStage(sounds, stageTracks, secondsBySlot);
            std::printf(
                "\nstage 1 effects (%.0f s as the game played them): %.1f LUFS; limiter over 1 dB down in %.1f%% of "
                "blocks\n",
                st.seconds, st.effectsLufs, 100 * st.effectsLimitedShare);
            std::printf("%zu restarts over a sounding effect, largest step at one %.3f\n", st.restarts, st.restartStep);
            if (st.restartStep > kLargestRestartStep) miss("stage 1", "a step of %.3f at a restart", st.restartStep);
            std::printf("%-14s %9s %5s %6s %7s\n", "with track", "fx-music", "clip", "limit", "pulls");
            Spread over;
            for (const StageReport::Mix& m : st.mixes) {
                std::printf("%-14s %9.1f %5zu %6.1f %6.1f%%\n", m.track.c_str(), st.effectsLufs - m.musicLufs,
                            m.clipped, m.reduction, 100 * m.limitedShare);
                over.add(st.effectsLufs - m.musicLufs);
                // Only the stage and boss tracks play under a stage's effects.
                const TrackRow* row = findTrack(m.track);
                const bool underStage = row && (row->role == TrackRole::Stage || row->role == TrackRole::Boss);
                if (underStage && st.effectsLufs - m.musicLufs > kMostEffectsOverMusicLu)
                    miss("stage 1 with " + m.track, "effects %.1f LU over the music", st.effectsLufs - m.musicLufs);
                if (underStage && m.limitedShare > kMostLimiterShare)
                    miss("stage 1 with " + m.track, "the limiter over 1 dB down in %.1f%% of blocks",
                         100 * m.limitedShare);
            }
            if (over.n) std::printf("effects over music: %.1f to %.1f LU\n", over.low, over.high);
            // The effects that inform, as they sound in the stage (the others
            // playing with them): the hit against the stage music's typical
            // short-term loudness, the boss's death against a common kill.
            double music = 0;
            int n = 0;
            for (const TrackReport& t : tracks)
                if (t.ok && findTrack(t.file)->role == TrackRole::Stage) music += t.shortTermMedian, ++n;
            double boss = -200, kill = -200;
            for (const SoundRow& row : kSounds) {
                const int slot = soundSlot(row.id);
                if (!st.medianPlayLufs.count(slot)) continue;
                const double lufs = st.medianPlayLufs.at(slot);
                std::printf("in the stage, %-12s %4zu plays, median %.1f LUFS over its length", row.file,
                            st.plays.at(slot), lufs);
                if (n) std::printf(", %+.1f LU against the music's short-term median", lufs - music / n);
                std::printf("\n");
                if (row.role == SoundRole::Hit && n && lufs - music / n < kLeastHitOverMusicLu)
                    miss(std::string("stage 1: ") + row.file, "%.1f LU against the music", lufs - music / n);
                if (row.role == SoundRole::BossKill) boss = std::max(boss, lufs);
                if (row.role == SoundRole::Kill) kill = std::max(kill, lufs);
            }
            if (boss > -200 && kill > -200) {
                std::printf("in the stage, the boss's death %.1f LU over a common kill\n", boss - kill);
                if (boss - kill < kLeastBossOverKillLu)
                    miss("stage 1: the boss's death", "only %.1f LU over a common kill", boss - kill);
            }
        }
    }
    return reportMisses(misses);
}
