#pragma once
// One second of each of the game's tracks as the sound card asks for it, for
// every music source a build has (bench_music.cpp, bench_music_live.cpp).
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/audio/offline_audio.h"

// The device a source plays through, or null after SkipWithError on STATE.
using MakeAudio = std::unique_ptr<OfflineAudio> (*)(benchmark::State& state);

// Registers PREFIX + the track's name for every track in the data folder,
// each run for at least MIN_SECONDS; true, for a static initialiser.
bool registerTrackSeconds(const char* prefix, double minSeconds, MakeAudio makeAudio);
