// orq-musicrender: renders every MIDI track of a data folder through the
// game's synthesizer, SoundFont and gain into Ogg Vorbis files, for builds
// that have no synthesizer and for the desktop game's default music. Usage:
// orq-musicrender [--soundfont FILE] [--web WEB_OUT] DATA OUT
// --web also writes the web page's smaller set (Opus), from the same rendering.
// orq-musicrender --which-soundfont prints the SoundFont it would render with
// (nothing when it finds none), for the build to tell when to render again.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "loudness.h"
#include "media/music_levels.h"
#include "platform/audio/midi_synth.h"
#include "platform/audio/rendered_music.h"
#include "platform/files/data_file.h"
#include "render.h"

namespace fs = std::filesystem;

namespace {

// A set of renderings to write: its folder and its encoding.
struct OutputSet {
    fs::path folder;
    std::function<std::vector<uint8_t>(const musicrender::RenderedTrack&)> encode;
};

// data as file, by way of a part file so that no half-written rendering is
// ever taken for a whole one.
bool writeFile(const fs::path& file, const std::vector<uint8_t>& data) {
    const fs::path part = file.string() + ".part";
    {
        std::ofstream o(part, std::ios::binary);
        o.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        if (!o) {
            std::fprintf(stderr, "orq-musicrender: cannot write %s\n", part.string().c_str());
            return false;
        }
    }
    std::error_code ec;
    fs::rename(part, file, ec);
    return !ec;
}

// Each set's index lines, one a rendering, gathered from the workers.
struct IndexLines {
    std::mutex mutex;
    std::vector<std::vector<std::string>> lines;  // by set
};

// One track, rendered once and encoded into every set; false with a line on
// standard error when it fails.
bool renderOne(const fs::path& midiFile, const std::vector<OutputSet>& sets, const std::string& soundFont,
               IndexLines& index) {
    std::vector<uint8_t> midi;
    std::string why;
    if (!readDataFile(midiFile.string(), midi, why)) {
        std::fprintf(stderr, "orq-musicrender: %s: %s\n", midiFile.string().c_str(), why.c_str());
        return false;
    }
    // FluidSynth's set-up is not for several threads at once: one at a time.
    static std::mutex creating;
    std::unique_ptr<MidiSynth> synth;
    {
        std::lock_guard<std::mutex> hold(creating);
        synth = MidiSynth::create(soundFont);
    }
    if (!synth || !synth->hasSoundFont()) {
        std::fprintf(stderr, "orq-musicrender: no synthesizer with a SoundFont\n");
        return false;
    }
    // At the level the game gives this track on this SoundFont.
    const float level = trackGain(synth->soundFont(), midiFile.filename().string());
    const std::optional<musicrender::RenderedTrack> track = musicrender::renderTrack(*synth, midi, level);
    if (!track) {
        std::fprintf(stderr, "orq-musicrender: %s: cannot render it\n", midiFile.string().c_str());
        return false;
    }
    // A mix a mono speaker would hollow out fails the build.
    const audiocheck::Stereo pass(track->samples.begin(), track->samples.begin() + track->passFrames * 2);
    const double correlation = audiocheck::correlation(pass), monoLoss = audiocheck::monoLossLu(pass, kAudioRate);
    if (correlation < audiocheck::kLeastCorrelation || monoLoss > audiocheck::kMostMonoLossLu) {
        std::fprintf(stderr,
                     "orq-musicrender: %s: left/right correlation %.2f (at least %.1f), %.1f LU lost in mono (at most "
                     "%.1f): its parts' chorus and reverb sends are too wide\n",
                     midiFile.string().c_str(), correlation, audiocheck::kLeastCorrelation, monoLoss,
                     audiocheck::kMostMonoLossLu);
        return false;
    }
    const std::string name = renderedTrackName(midi.data(), midi.size());
    std::string sizes;
    for (size_t s = 0; s < sets.size(); ++s) {
        const OutputSet& set = sets[s];
        const std::vector<uint8_t> ogg = set.encode(*track);
        if (ogg.empty()) {
            std::fprintf(stderr, "orq-musicrender: %s: cannot encode it\n", midiFile.string().c_str());
            return false;
        }
        // An encoding that hollows the music out or dulls it fails the build.
        const std::optional<musicrender::EncodingLoss> loss = musicrender::encodingLoss(*track, ogg);
        if (!loss) {
            std::fprintf(stderr, "orq-musicrender: %s: its encoding does not decode\n", midiFile.string().c_str());
            return false;
        }
        if (loss->holeShare > audiocheck::kMostHoleShare || loss->keptBandDb < -audiocheck::kMostKeptBandLossDb) {
            std::fprintf(stderr,
                         "orq-musicrender: %s: encoded into %s, it leaves %.1f%% of the 2 to 8 kHz spectrogram as "
                         "holes (at most %.0f%%) and 12 to 16 kHz %.1f dB under (at most %.0f)\n",
                         midiFile.string().c_str(), set.folder.string().c_str(), 100 * loss->holeShare,
                         100 * audiocheck::kMostHoleShare, -loss->keptBandDb, audiocheck::kMostKeptBandLossDb);
            return false;
        }
        if (!writeFile(set.folder / name, ogg)) return false;
        {
            const std::lock_guard<std::mutex> hold(index.mutex);
            index.lines[s].push_back(renderingIndexLine(name, ogg));
        }
        char figures[80];
        std::snprintf(figures, sizeof figures, "%zu kB, holes %.1f%%, 12-16 kHz %+.1f dB", ogg.size() / 1024,
                      100 * loss->holeShare, loss->keptBandDb);
        sizes += (sizes.empty() ? "" : "; ") + std::string(figures);
    }
    std::printf("%s -> %s (%.1f s, tail %.1f s, %s; L/R correlation %.2f, mono loss %.1f LU)\n",
                midiFile.filename().string().c_str(), name.c_str(), static_cast<double>(track->passFrames) / kAudioRate,
                static_cast<double>(track->frames() - track->passFrames) / kAudioRate, sizes.c_str(), correlation,
                monoLoss);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--which-soundfont") {
        std::printf("%s\n", findSoundFont().c_str());
        return 0;
    }
    std::string soundFont, web, webBitrate;
    while (args.size() >= 2 && (args[0] == "--soundfont" || args[0] == "--web" || args[0] == "--web-bitrate")) {
        (args[0] == "--soundfont" ? soundFont : args[0] == "--web" ? web : webBitrate) = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() != 2) {
        std::fprintf(stderr,
                     "usage: orq-musicrender [--soundfont FILE] [--web WEB_OUT_FOLDER [--web-bitrate BITS]] "
                     "DATA_FOLDER "
                     "OUT_FOLDER\n");
        return 2;
    }
    const fs::path data = args[0];
    std::vector<OutputSet> sets{{args[1], [](const auto& track) { return musicrender::encodeVorbis(track); }}};
    // Another bitrate for the page's set, to measure what it would cost.
    const int bitrate = webBitrate.empty() ? musicrender::kWebOpusBitrate : std::atoi(webBitrate.c_str());
    if (!web.empty())
        sets.push_back({web, [bitrate](const auto& track) { return musicrender::encodeOpus(track, bitrate); }});
    std::vector<fs::path> tracks;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(data, ec)) {
        if (entry.path().extension() == ".mid") tracks.push_back(entry.path());
    }
    std::sort(tracks.begin(), tracks.end());
    if (tracks.empty()) {
        std::fprintf(stderr, "orq-musicrender: no MIDI files in %s\n", data.string().c_str());
        return 1;
    }
    for (const OutputSet& set : sets) {
        fs::create_directories(set.folder, ec);
        // Stale renderings of tracks that changed go, and their record.
        for (const fs::directory_entry& entry : fs::directory_iterator(set.folder, ec)) {
            if (entry.path().extension() == ".ogg") fs::remove(entry.path(), ec);
        }
        fs::remove(set.folder / kRenderingIndexName, ec);
    }
    // Without a SoundFont the build goes on with no renderings, and the game
    // plays the tracks live (or in silence) and says why.
    if (soundFont.empty() && findSoundFont().empty()) {
        std::printf(
            "orq-musicrender: no General MIDI SoundFont in the standard places (Debian's "
            "fluid-soundfont-gm gives one): no music rendered; the game will play the tracks live\n");
        return 0;
    }
    IndexLines index;
    index.lines.resize(sets.size());
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    std::vector<std::thread> workers;
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    for (unsigned w = 0; w < count; ++w) {
        workers.emplace_back([&] {
            for (size_t i; (i = next++) < tracks.size();) {
                if (!renderOne(tracks[i], sets, soundFont, index)) ok = false;
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    if (!ok) return 1;
    // The game plays only renderings that are as recorded here.
    for (size_t s = 0; s < sets.size(); ++s) {
        std::vector<std::string>& lines = index.lines[s];
        std::sort(lines.begin(), lines.end());
        std::string text;
        for (const std::string& line : lines) text += line;
        if (!writeFile(sets[s].folder / kRenderingIndexName, std::vector<uint8_t>(text.begin(), text.end()))) return 1;
    }
    return 0;
}
