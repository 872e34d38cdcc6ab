#include "rendered_check.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>

#include "loudness.h"
#include "media/music_levels.h"
#include "midi/midi_reader.h"
#include "platform/audio/audio.h"
#include "platform/audio/midi_synth.h"
#include "platform/audio/rendered_music.h"
#include "render.h"

namespace audiocheck {

namespace {

// Octave bands by their centres; the top one stops short of the Nyquist frequency.
constexpr double kOctaveCentresHz[] = {31.5, 63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
constexpr size_t kOctaves = std::size(kOctaveCentresHz);
constexpr double kTopEdgeHz = 20000;
// What the renderings are held to against live play.
constexpr double kMostLoudnessLu = 0.2;
constexpr double kMostBandDb = 0.5;
// Under -60 dBFS on both channels a frame counts as quiet; a run of quiet
// frames at the seam longer than the music's own rest there, by more than
// this, is a gap.
constexpr float kQuietLevel = 1e-3f;
constexpr size_t kGapSlack = kAudioRate / 100;
// How much of the looped sound around the seam is looked at for a gap.
constexpr size_t kBeforeSeam = 10 * kAudioRate;
constexpr size_t kAroundSeam = 2 * kAudioRate;
constexpr size_t kClickWindow = kAudioRate / 100;
constexpr int kBlock = 512;

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool quiet(const Stereo& s, size_t f) {
    return std::abs(s[f * 2]) < kQuietLevel && std::abs(s[f * 2 + 1]) < kQuietLevel;
}

// The longest run of quiet frames in [from, to).
size_t longestQuiet(const Stereo& s, size_t from, size_t to) {
    size_t run = 0, longest = 0;
    for (size_t f = from; f < to; ++f) {
        run = quiet(s, f) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// The quiet frames just before `to`, and just from `from`.
size_t quietBefore(const Stereo& s, size_t to) {
    size_t n = 0;
    while (n < to && quiet(s, to - 1 - n)) ++n;
    return n;
}
size_t quietFrom(const Stereo& s, size_t from, size_t to) {
    size_t n = 0;
    while (from + n < to && quiet(s, from + n)) ++n;
    return n;
}

Stereo renderSource(MusicSource& source, size_t frames) {
    Stereo out(frames * 2);
    for (size_t done = 0; done < frames; done += kBlock) {
        source.render(out.data() + done * 2, static_cast<int>(std::min<size_t>(kBlock, frames - done)));
    }
    return out;
}

struct Report {
    std::string file;
    std::string why;  // why it could not be checked
    int64_t endFrames = 0, passFrames = 0, tailFrames = 0;
    double seamGapMs = 0, ownRestMs = 0;
    double seamStep = 0, ownStep = 0;
    bool live = false;
    double liveLufs = 0, renderedLufs = 0;
    double bandDb[kOctaves] = {};
    double keptBandDb = 0, holeShare = 0;
};

// The band's level over the whole sound, in dB: the power of both channels,
// as loudness sums them (a sum to mono would count a narrower stereo image
// as a louder band).
double bandLevel(const Stereo& s, double centre) {
    const double low = centre / std::sqrt(2.0), high = std::min(centre * std::sqrt(2.0), kTopEdgeHz);
    const double seconds = static_cast<double>(s.size() / 2) / kAudioRate;
    double power = 0;
    for (size_t ch = 0; ch < 2; ++ch) {
        Stereo one(s.size());
        for (size_t f = 0; f < s.size() / 2; ++f) one[f * 2] = one[f * 2 + 1] = s[f * 2 + ch];
        const std::vector<double> levels = bandLevels(one, kAudioRate, low, high, seconds);
        if (!levels.empty()) power += std::pow(10.0, levels[0] / 10) / 2;
    }
    return power > 0 ? 10 * std::log10(power) : -200;
}

Report checkOne(const std::string& file, const RenderedCheckOptions& options, std::mutex& loading) {
    Report r;
    r.file = file;
    const std::vector<uint8_t> midi = readFile(file);
    const std::optional<double> seconds = midiPlaySeconds(midi.data(), midi.size());
    if (!seconds) {
        r.why = "not a MIDI file we can read";
        return r;
    }
    r.endFrames = musicrender::passFramesOf(*seconds);
    const std::string name = renderedTrackName(midi.data(), midi.size());
    const std::optional<int64_t> pass = renderedPassFrames(readFile(options.musicFolder + "/" + name));
    if (!pass) {
        r.why = "no rendering we can play (" + name + ")";
        return r;
    }
    r.passFrames = *pass;
    RenderedMusic music(options.musicFolder, {});
    std::unique_ptr<MidiPlayer> player = music.newPlayer();
    if (!player->load(midi.data(), midi.size())) {
        r.why = "the rendering does not load";
        return r;
    }
    // Two passes: the first for its own figures, then across the seam.
    player->play(2);
    const size_t p = static_cast<size_t>(r.passFrames);
    const Stereo looped = renderSource(music, p + kAroundSeam);
    const Stereo first(looped.begin(), looped.begin() + static_cast<long>(p * 2));
    r.tailFrames = 0;
    {
        // How long the rendering rings past the pass: from the file's length.
        RenderedMusic once(options.musicFolder, {});
        std::unique_ptr<MidiPlayer> alone = once.newPlayer();
        alone->load(midi.data(), midi.size());
        alone->play(1);
        const Stereo all = renderSource(once, p + 20 * kAudioRate);
        size_t end = all.size() / 2;
        while (end > p && all[end * 2 - 1] == 0 && all[end * 2 - 2] == 0) --end;
        r.tailFrames = static_cast<int64_t>(end) - r.passFrames;
    }

    // A gap: the seam is quiet for longer than the music rests there, which
    // is its rest before the file's end plus its rest at the start.
    const size_t end = std::min(p, static_cast<size_t>(r.endFrames));
    const size_t ownRest = quietBefore(first, end) + quietFrom(first, 0, p);
    const size_t seamGap = longestQuiet(looped, p - std::min(p, kBeforeSeam), p + kAroundSeam);
    r.seamGapMs = 1000.0 * static_cast<double>(seamGap) / kAudioRate;
    r.ownRestMs = 1000.0 * static_cast<double>(ownRest) / kAudioRate;
    // A click: a step at the seam larger than the track's own, its
    // 99.99th-percentile step or the attack its start opens with.
    r.seamStep = largestStep(looped, p - kClickWindow, p + kClickWindow);
    r.ownStep = std::max(stepPercentile(first, 0.9999), largestStep(first, 0, kClickWindow));

    if (options.compareLive) {
        std::unique_ptr<MidiSynth> synth;
        {
            std::lock_guard<std::mutex> hold(loading);
            synth = MidiSynth::create(options.soundFont);
        }
        if (!synth || !synth->hasSoundFont()) {
            r.why = "no synthesizer with a SoundFont for the live side";
            return r;
        }
        std::unique_ptr<MidiPlayer> live = synth->newPlayer();
        live->load(midi.data(), midi.size());
        live->setLevel(trackGain(synth->soundFont(), file));
        live->play(1);
        // One pass each: live play has a gap of its own at its repeat.
        const Stereo heard = renderSource(*synth, p);
        r.live = true;
        r.liveLufs = integratedLoudness(heard, kAudioRate);
        r.renderedLufs = integratedLoudness(first, kAudioRate);
        for (size_t b = 0; b < kOctaves; ++b)
            r.bandDb[b] = bandLevel(first, kOctaveCentresHz[b]) - bandLevel(heard, kOctaveCentresHz[b]);
        r.keptBandDb = bandDifferenceDb(first, heard, kAudioRate, kKeptBandLowHz, kKeptBandHighHz);
        r.holeShare = spectralHoleShare(first, heard, kAudioRate, kHoleLowHz, kHoleHighHz);
    }
    return r;
}

}  // namespace

void checkRenderedTracks(const std::vector<std::string>& tracks, const RenderedCheckOptions& options,
                         std::vector<std::string>& misses) {
    if (!holdsRenderings(options.musicFolder)) {
        // orq-musicrender has said why at build time: no SoundFont.
        std::printf("\nno rendered music in %s: nothing to check\n", options.musicFolder.c_str());
        return;
    }
    std::vector<Report> reports(tracks.size());
    std::atomic<size_t> next{0};
    std::mutex loading;
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < std::max(1u, options.threads); ++w) {
        workers.emplace_back([&] {
            for (size_t i = next++; i < tracks.size(); i = next++) reports[i] = checkOne(tracks[i], options, loading);
        });
    }
    for (std::thread& w : workers) w.join();

    auto miss = [&](const std::string& file, const std::string& text) { misses.push_back(file + ": " + text); };
    char text[200];
    std::printf("\nrendered music (%s)\n", options.musicFolder.c_str());
    std::printf("%-14s %9s %9s %6s %8s %8s %7s %7s", "track", "file end", "pass", "tail", "seam gap", "own rest",
                "seam", "own");
    if (options.compareLive) std::printf(" %6s", "LU");
    std::printf("\n%-14s %9s %9s %6s %8s %8s %7s %7s", "", "frames", "frames", "s", "ms", "ms", "step", "step");
    if (options.compareLive) {
        std::printf(" %6s", "r-live");
        for (double c : kOctaveCentresHz) std::printf(" %5.0f", c >= 1000 ? c / 1000 : c);
        std::printf(" %6s %6s  (octave bands, dB rendered - live; k above 500; 12-16 kHz dB; holes at 2-8 kHz)",
                    "12-16k", "holes");
    }
    std::printf("\n");
    for (const Report& r : reports) {
        if (!r.why.empty() && r.passFrames == 0) {
            std::printf("%-14s %s\n", r.file.c_str(), r.why.c_str());
            miss(r.file, r.why);
            continue;
        }
        std::printf("%-14s %9lld %9lld %6.1f %8.0f %8.0f %7.3f %7.3f", r.file.c_str(),
                    static_cast<long long>(r.endFrames), static_cast<long long>(r.passFrames),
                    static_cast<double>(r.tailFrames) / kAudioRate, r.seamGapMs, r.ownRestMs, r.seamStep, r.ownStep);
        if (r.live) {
            std::printf(" %6.2f", r.renderedLufs - r.liveLufs);
            for (double d : r.bandDb) std::printf(" %5.2f", d);
            std::printf(" %6.2f %5.1f%%", r.keptBandDb, 100 * r.holeShare);
        }
        std::printf("\n");
        if (r.passFrames != r.endFrames) {
            std::snprintf(text, sizeof text, "a rendered pass of %lld frames, the file ends at %lld",
                          static_cast<long long>(r.passFrames), static_cast<long long>(r.endFrames));
            miss(r.file, text);
        }
        if (r.seamGapMs > r.ownRestMs + 1000.0 * kGapSlack / kAudioRate) {
            std::snprintf(text, sizeof text, "a gap of %.0f ms at the seam, where the music rests %.0f ms", r.seamGapMs,
                          r.ownRestMs);
            miss(r.file, text);
        }
        if (r.seamStep > r.ownStep) {
            std::snprintf(text, sizeof text, "a click at the seam: a step of %.3f, its own are up to %.3f", r.seamStep,
                          r.ownStep);
            miss(r.file, text);
        }
        if (!r.why.empty()) miss(r.file, r.why);
        if (!r.live) continue;
        if (std::abs(r.renderedLufs - r.liveLufs) > kMostLoudnessLu) {
            std::snprintf(text, sizeof text, "rendered %.2f LU from live", r.renderedLufs - r.liveLufs);
            miss(r.file, text);
        }
        if (r.keptBandDb < -kMostKeptBandLossDb) {
            std::snprintf(text, sizeof text, "12 to 16 kHz %.1f dB under live", -r.keptBandDb);
            miss(r.file, text);
        }
        if (r.holeShare > kMostHoleShare) {
            std::snprintf(text, sizeof text, "%.1f%% of the 2 to 8 kHz spectrogram left as holes", 100 * r.holeShare);
            miss(r.file, text);
        }
        for (size_t b = 0; b < kOctaves; ++b) {
            if (std::abs(r.bandDb[b]) > kMostBandDb) {
                std::snprintf(text, sizeof text, "the %.0f Hz octave %.2f dB from live", kOctaveCentresHz[b],
                              r.bandDb[b]);
                miss(r.file, text);
            }
        }
    }
}

}  // namespace audiocheck
