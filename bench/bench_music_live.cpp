// The cost of changing track at a scene change, on the game thread (stop the
// old track, read the new file, make a fresh player) and on the audio thread
// (the first block after the change, where the player reads the file and the
// synthesizer brings in the samples of its instruments). The frame budget is
// 16.7 ms; an audio block of 512 frames lasts 11.6 ms. And one second of each
// of the game's own tracks synthesised live. Built where FluidSynth is.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "media/music.h"
#include "platform/audio/midi_synth.h"
#include "platform/audio/offline_audio.h"
#include "track_second.h"

namespace {

namespace fs = std::filesystem;

void varLen(std::string& out, uint32_t v) {
    char bytes[5];
    int n = 0;
    bytes[n++] = char(v & 0x7F);
    while (v >>= 7) bytes[n++] = char(0x80 | (v & 0x7F));
    while (n) out += bytes[--n];
}

// About three minutes of four instruments and drums: the size of a stage track.
std::string stageSizedMidi() {
    std::string t;
    const int programs[] = {0, 33, 48, 81};
    for (int ch = 0; ch < 4; ++ch) {
        varLen(t, 0);
        t += char(0xC0 | ch);
        t += char(programs[ch]);
    }
    // Each event: its delta time in ticks, then the bytes.
    const auto event = [&t](uint32_t delta, std::string bytes) {
        varLen(t, delta);
        t += bytes;
    };
    uint32_t rest = 0;  // before the next beat
    for (int beat = 0; beat < 360; ++beat) {
        for (int ch = 0; ch < 4; ++ch)
            event(ch == 0 ? rest : 0, {char(0x90 | ch), char(48 + ch * 7 + beat % 12), char(90)});
        event(0, "\x99\x24\x64");
        for (int ch = 0; ch < 4; ++ch)
            event(ch == 0 ? 240 : 0, {char(0x80 | ch), char(48 + ch * 7 + beat % 12), char(0)});
        event(0, std::string("\x89\x24\x00", 3));
        rest = 240;
    }
    event(rest, std::string("\xFF\x2F\x00", 3));
    const uint32_t n = uint32_t(t.size());
    const std::string len{char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
    return std::string("MThd\0\0\0\x06\0\0\0\x01\x01\xE0", 14) + "MTrk" + len + t;
}

struct Tracks {
    Tracks() {
        std::string pattern = (fs::temp_directory_path() / "orq-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        for (int i = 0; i < 2; ++i) {
            files.push_back((dir / ("track" + std::to_string(i) + ".mid")).string());
            std::ofstream(files.back(), std::ios::binary) << stageSizedMidi();
        }
    }
    ~Tracks() { fs::remove_all(dir); }
    fs::path dir;
    std::vector<std::string> files;
};

std::unique_ptr<OfflineAudio> realAudio(benchmark::State& state) {
    auto synth = MidiSynth::create();
    if (!synth || !synth->hasSoundFont()) {
        state.SkipWithError("no General MIDI SoundFont installed");
        return nullptr;
    }
    return std::make_unique<OfflineAudio>(std::move(synth));
}

// The title's track and a stage track: no instrument in common but the drums,
// so every change brings in the samples of five instruments.
const std::vector<std::string> kSceneChange = {"brave.mid", "crystal_r.mid"};

// Two tracks to change between, played through the game's Music on a synthesizer.
struct TrackChanges {
    TrackChanges(benchmark::State& state, bool gameTracks) : audio(realAudio(state)) {
        if (gameTracks) std::filesystem::current_path(ORQ_DATA_DIR);
        files = gameTracks ? kSceneChange : tracks.files;
        if (audio) music.setDevice(audio.get());
    }
    // Stops the track playing and starts the other one.
    bool change() {
        music.StopMusic();
        return music.PlayMusic(files[next++ % 2]);
    }
    std::unique_ptr<OfflineAudio> audio;
    Tracks tracks;
    std::vector<std::string> files;
    Music music;
    std::vector<int16_t> block = std::vector<int16_t>(512 * 2);
    size_t next = 0;
};

// What switchScene asks of the music on the game thread: with the synthetic
// tracks (the same instruments) and with the game's (other instruments).
void BM_TrackChangeOnTheGameThread(benchmark::State& state, bool gameTracks) {
    TrackChanges t(state, gameTracks);
    if (!t.audio) return;
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.change());
        state.PauseTiming();
        t.audio->render(t.block.data(), 512);
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_TrackChangeOnTheGameThread, same_instruments, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TrackChangeOnTheGameThread, game_tracks, true)->Unit(benchmark::kMicrosecond);

// The first 512-frame block after a change, on the audio thread.
void BM_FirstAudioBlockAfterTrackChange(benchmark::State& state, bool gameTracks) {
    TrackChanges t(state, gameTracks);
    if (!t.audio) return;
    for (auto _ : state) {
        state.PauseTiming();
        t.change();
        state.ResumeTiming();
        t.audio->render(t.block.data(), 512);
        benchmark::DoNotOptimize(t.block.data());
    }
}
BENCHMARK_CAPTURE(BM_FirstAudioBlockAfterTrackChange, same_instruments, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FirstAudioBlockAfterTrackChange, game_tracks, true)->Unit(benchmark::kMicrosecond);

// A block of steady playing, for comparison.
void BM_AudioBlockWhilePlaying(benchmark::State& state) {
    auto audio = realAudio(state);
    if (!audio) return;
    Tracks tracks;
    Music music;
    music.setDevice(audio.get());
    music.PlayMusic(tracks.files[0]);
    std::vector<int16_t> block(512 * 2);
    for (auto _ : state) {
        audio->render(block.data(), 512);
        benchmark::DoNotOptimize(block.data());
    }
}
BENCHMARK(BM_AudioBlockWhilePlaying)->Unit(benchmark::kMicrosecond);

// One second of each game track synthesised live (bench_music.cpp has the
// renderings).
const bool liveTrackSecondsRegistered = registerTrackSeconds("BM_TrackSecond/", 2.0, realAudio);

// Start-up: the synthesizer with the SoundFont, once per process.
void BM_SynthesizerStartUp(benchmark::State& state) {
    if (findSoundFont().empty()) {
        state.SkipWithError("no General MIDI SoundFont installed");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(MidiSynth::create());
}
BENCHMARK(BM_SynthesizerStartUp)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
