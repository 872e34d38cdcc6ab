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
#include <vector>

#include "loudness.h"
#include "media/music.h"
#include "media/sound_effects.h"
#include "midi_file.h"
#include "platform/midi_synth.h"
#include "platform/offline_audio.h"

namespace {

using audiocheck::Stereo;

const char* const kTracks[] = {"crystal_r.mid", "db.mid",    "Ravin'_U.mid", "samurai.mid", "sigh3.mid",
                               "prophesy.mid",  "BetheWind.mid", "brave.mid", "int01.mid",   "2.mid",
                               "battle2.mid",   "P-07.mid",  "ENDING.mid"};
constexpr int kPlaylistTracks = 7;
const char* const kEffects[] = {"sample.wav", "jikifire.wav", "jikisi.wav", "zakohit.wav",
                                "zakosi.wav", "bosssi.wav",   "tobiru.wav", "bus.wav"};

// The channels the generated tracks give their lead and their drums.
constexpr int kLeadChannel = 0;
constexpr int kDrumChannel = 9;

// The device's callback asks for blocks of this size.
constexpr int kBlock = 512;
constexpr size_t kFramesPer10Ms = kAudioRate / 100;
constexpr size_t kFramesPer20Ms = kAudioRate / 50;
// One game frame of sound at 60 Hz.
constexpr int kFramesPerGameFrame = kAudioRate / 60;

struct Rendered {
    std::vector<int16_t> pcm;
    float lowestGain = 1;
};

// Renders `frames` frames from an offline device, block by block, calling
// `atFrame` before each game frame's worth of sound.
template <typename Hook>
Rendered renderFrom(OfflineAudio& audio, size_t frames, Hook atFrame) {
    Rendered r;
    r.pcm.resize(frames * 2);
    size_t done = 0;
    int gameFrame = 0;
    while (done < frames) {
        atFrame(gameFrame++);
        const size_t chunk = std::min<size_t>(kFramesPerGameFrame, frames - done);
        for (size_t part = 0; part < chunk;) {
            const int n = static_cast<int>(std::min<size_t>(kBlock, chunk - part));
            audio.render(r.pcm.data() + (done + part) * 2, n);
            part += static_cast<size_t>(n);
        }
        done += chunk;
    }
    r.lowestGain = audio.limiter().lowestGain();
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
    double leadLufs = 0, drumLufs = 0;
    audiocheck::BarContents bars;
};

// Loudness of one play of the track with only some channels sounding.
double partLoudness(const std::vector<uint8_t>& midi, uint16_t channels, size_t frames) {
    auto synth = MidiSynth::create();
    OfflineAudio audio(std::move(synth));
    std::unique_ptr<MidiPlayer> player = audio.newMidiPlayer();
    const std::vector<uint8_t> part = audiocheck::onlyChannels(midi, channels);
    if (!player || !player->load(part.data(), part.size())) return 0;
    player->play(1);
    Rendered r = renderFrom(audio, frames, [](int) {});
    return audiocheck::integratedLoudness(audiocheck::fromPcm16(r.pcm.data(), r.pcm.size()), kAudioRate);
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
    t.bars = audiocheck::barContents(midi, kLeadChannel, kDrumChannel);
    const size_t play = static_cast<size_t>(std::llround(timing->seconds * kAudioRate));
    const size_t bar = static_cast<size_t>(std::llround(timing->barSeconds * kAudioRate));

    // The game's own way in: the music object on the device, as the game plays it.
    auto synth = MidiSynth::create();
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
    t.leadLufs = partLoudness(midi, 1u << kLeadChannel, play);
    t.drumLufs = partLoudness(midi, 1u << kDrumChannel, play);
    if (!wavOut.empty()) {
        std::FILE* out = std::fopen((wavOut + "/" + file + ".raw").c_str(), "wb");
        if (out) {
            std::fwrite(r.pcm.data(), sizeof(int16_t), r.pcm.size(), out);
            std::fclose(out);
        }
    }
    t.ok = true;
    return t;
}

struct EffectReport {
    std::string file;
    bool ok = false;
    double seconds = 0, lufs = 0, peak = 0, rollOff = 0;
    size_t clipped = 0;
    audiocheck::Silences silences;
};

EffectReport checkEffect(int slot) {
    EffectReport e;
    e.file = kEffects[slot];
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
    e.ok = true;
    return e;
}

// The sounds the game played in its first stage, by game frame, read from a
// trace of orq-headless: from the first scene change to the boss's track.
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
        } else if (start >= 0 && line.find("\"event\":\"music\"") != std::string::npos && frame > start) {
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
    struct Mix {
        std::string track;
        double musicLufs = 0;
        size_t clipped = 0;
        double reduction = 0;
    };
    std::vector<Mix> mixes;
};

// The stage's sounds over each playlist track, as in play: their loudness
// against the music's, and what the mix of both does at the output.
StageReport checkStage(const std::map<int, std::vector<int>>& sounds, const std::vector<TrackReport>& tracks) {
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
        Rendered r = renderFrom(audio, frames, play(sound));
        st.effectsLufs = audiocheck::integratedLoudness(audiocheck::fromPcm16(r.pcm.data(), r.pcm.size()), kAudioRate);
    }
    for (const TrackReport& t : tracks) {
        if (!t.ok) continue;
        OfflineAudio audio(MidiSynth::create());
        SoundEffects sound;
        sound.InitSound(audio);
        LoadSoundEffects(sound);
        Music music;
        music.setDevice(&audio);
        music.PlayMusic(t.file);
        Rendered r = renderFrom(audio, frames, play(sound));
        st.mixes.push_back({t.file, t.lufs, audiocheck::clippedSamples(r.pcm.data(), r.pcm.size()), dbOfGain(r.lowestGain)});
        music.ShutdownMusic();
    }
    return st;
}

struct Options {
    std::string loudnessOf;  // a raw recording to measure, and nothing else
    std::string dataDir;
    std::string stageTrace;
    std::string rawOut;
    std::vector<std::string> only;
};

[[noreturn]] void usage(const char* why) {
    std::fprintf(
        stderr,
        "orq-audiocheck: %s\nusage: orq-audiocheck [--data DIR] [--stage TRACE.jsonl] [--raw-out DIR] [FILE...]\n"
        "       orq-audiocheck --loudness-of RAW   (16-bit stereo at 44.1 kHz, as SDL's disk driver writes)\n",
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
        } else if (arg == "--stage") {
            o.stageTrace = std::filesystem::absolute(value()).string();
        } else if (arg == "--raw-out") {
            o.rawOut = std::filesystem::absolute(value()).string();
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
    if (!options.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::current_path(options.dataDir, ec);
        if (ec) usage(("cannot enter " + options.dataDir).c_str());
    }
    if (findSoundFont().empty()) std::printf("note: no SoundFont installed, the tracks cannot be measured\n");

    std::vector<std::string> files;
    for (const char* f : kTracks)
        if (wanted(options, f)) files.push_back(f);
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

    std::printf("%-14s %6s %7s %6s %6s %5s %7s %7s %5s %6s %7s %5s\n", "track", "len s", "LUFS", "peak", "limit", "clip",
                "seam", "p99.99", "ratio", "open-", "drums-", "gaps");
    std::printf("%-14s %6s %7s %6s %6s %5s %7s %7s %5s %6s %7s %5s\n", "", "", "", "dBFS", "dB", "", "step", "step", "",
                "close", "lead", "");
    Spread all, playlist;
    for (const TrackReport& t : tracks) {
        if (!t.ok) {
            std::printf("%-14s %s\n", t.file.c_str(), t.why.c_str());
            continue;
        }
        std::printf("%-14s %6.1f %7.1f %6.1f %6.1f %5zu %7.3f %7.3f %5.2f %6.1f %7.1f %5zu\n", t.file.c_str(), t.seconds,
                    t.lufs, t.peak, t.reduction, t.clipped, t.seamStep, t.typicalStep,
                    t.typicalStep > 0 ? t.seamStep / t.typicalStep : 0.0, t.openingVsClose, t.drumLufs - t.leadLufs,
                    t.silences.count);
        all.add(t.lufs);
        if (std::find(kTracks, kTracks + kPlaylistTracks, t.file) != kTracks + kPlaylistTracks) playlist.add(t.lufs);
    }
    if (all.n) {
        std::printf("loudness: mean %.1f LUFS, spread %.1f LU (%.1f to %.1f)", all.sum / all.n, all.high - all.low, all.low,
                    all.high);
        if (playlist.n) std::printf("; playlist spread %.1f LU", playlist.high - playlist.low);
        std::printf("\n");
    }

    // Variety: how many different bars the lead and the drums play, and how
    // many drum bars a track shares with any other.
    std::printf("\n%-14s %5s %6s %6s %6s %7s %7s\n", "track", "bars", "lead", "needs", "drums", "shared", "notes/s");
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
        std::printf("%-14s %5zu %6zu %6zu %6zu %7zu %7.1f\n", t.file.c_str(), bars, lead.size(), needs, drums.size(), shared,
                    static_cast<double>(t.bars.notes) / t.seconds);
    }

    std::printf("\n%-14s %6s %7s %6s %5s %5s %8s\n", "effect", "len s", "LUFS", "peak", "clip", "gaps", "95% Hz");
    for (int slot = 0; slot < 8; ++slot) {
        if (!wanted(options, kEffects[slot])) continue;
        const EffectReport e = checkEffect(slot);
        if (!e.ok) {
            std::printf("%-14s cannot be loaded\n", e.file.c_str());
            continue;
        }
        std::printf("%-14s %6.2f %7.1f %6.1f %5zu %5zu %8.0f\n", e.file.c_str(), e.seconds, e.lufs, e.peak, e.clipped,
                    e.silences.count, e.rollOff);
    }

    if (!options.stageTrace.empty()) {
        const std::map<int, std::vector<int>> sounds = stageSounds(options.stageTrace);
        if (sounds.empty()) {
            std::printf("\nstage: no sounds found in %s\n", options.stageTrace.c_str());
        } else {
            std::vector<TrackReport> stageTracks;
            for (const TrackReport& t : tracks)
                if (t.ok) stageTracks.push_back(t);
            const StageReport st = checkStage(sounds, stageTracks);
            std::printf("\nstage 1 effects (%.0f s as the game played them): %.1f LUFS\n", st.seconds, st.effectsLufs);
            std::printf("%-14s %9s %5s %6s\n", "with track", "fx-music", "clip", "limit");
            Spread over;
            for (const StageReport::Mix& m : st.mixes) {
                std::printf("%-14s %9.1f %5zu %6.1f\n", m.track.c_str(), st.effectsLufs - m.musicLufs, m.clipped, m.reduction);
                over.add(st.effectsLufs - m.musicLufs);
            }
            if (over.n) std::printf("effects over music: %.1f to %.1f LU\n", over.low, over.high);
        }
    }
    return 0;
}
