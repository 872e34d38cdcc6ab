// One second of each of the game's own tracks decoded from the rendering made
// at build time, the music every build plays (bench_music_live.cpp has the
// live synthesis where FluidSynth is). The web page's renderings are its own,
// smaller encoding: its build names that folder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "media/music.h"
#include "platform/audio/rendered_music.h"
#include "track_second.h"

namespace {

namespace fs = std::filesystem;

// A track in 512-frame blocks, after its first five seconds (its instruments
// are in by then), through the device's mixer and limiter. 100 ms here is a
// tenth of one processor core while the track plays.
void BM_TrackSecond(benchmark::State& state, const std::string& file, MakeAudio makeAudio) {
    std::unique_ptr<OfflineAudio> audio = makeAudio(state);
    if (!audio) return;
    std::filesystem::current_path(ORQ_DATA_DIR);
    Music music;
    music.setDevice(audio.get());
    if (music.PlayMusic(file) != 0) {
        state.SkipWithError("the track does not play");
        return;
    }
    constexpr int kBlock = 512;
    std::vector<int16_t> block(kBlock * 2);
    for (int i = 0; i < 5 * kAudioRate / kBlock; ++i) audio->render(block.data(), kBlock);
    for (auto _ : state) {
        for (int done = 0; done < kAudioRate; done += kBlock) audio->render(block.data(), kBlock);
        benchmark::DoNotOptimize(block.data());
    }
}

std::unique_ptr<OfflineAudio> renderedAudio(benchmark::State& state) {
    const std::string folder = std::string(ORQ_DATA_DIR) + "/" + ORQ_BENCH_RENDERINGS;
    if (!holdsRenderings(folder)) {
        state.SkipWithError("no rendered music in the data");
        return nullptr;
    }
    return std::make_unique<OfflineAudio>(std::make_unique<RenderedMusic>(folder, AudioLock{}));
}

const bool renderedTrackSecondsRegistered = registerTrackSeconds("BM_RenderedTrackSecond/", 0.5, renderedAudio);

// A change of track on the game thread: the rendering read, held to the
// build's record (its SHA-256) and opened by the decoder.
void BM_RenderedTrackLoad(benchmark::State& state) {
    std::unique_ptr<OfflineAudio> audio = renderedAudio(state);
    if (!audio) return;
    std::filesystem::current_path(ORQ_DATA_DIR);
    Music music;
    music.setDevice(audio.get());
    for (auto _ : state) {
        if (music.PlayMusic("brave.mid") != 0) {
            state.SkipWithError("the track does not play");
            return;
        }
    }
}
BENCHMARK(BM_RenderedTrackLoad)->Unit(benchmark::kMillisecond);

}  // namespace

bool registerTrackSeconds(const char* prefix, double minSeconds, MakeAudio makeAudio) {
    std::error_code ec;
    std::vector<std::string> tracks;
    for (const auto& entry : fs::directory_iterator(ORQ_DATA_DIR, ec)) {
        if (entry.path().extension() == ".mid") tracks.push_back(entry.path().filename().string());
    }
    std::sort(tracks.begin(), tracks.end());
    for (const std::string& track : tracks) {
        const std::string name = prefix + track.substr(0, track.size() - 4);
        benchmark::RegisterBenchmark(
            name.c_str(), [track, makeAudio](benchmark::State& state) { BM_TrackSecond(state, track, makeAudio); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(minSeconds);
    }
    return true;
}
