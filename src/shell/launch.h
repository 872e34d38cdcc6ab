#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <future>
#include <memory>
#include <string>

#include "replay/replay_file.h"

// What orq and orq-headless share as they start and end: the trace file, the
// data folder, the replay to play or the one recorded. Each failure is said
// on standard error as "PROGRAM: what went wrong".
struct Launch {
    const char* program;  // "orq" or "orq-headless"
    void say(const std::string& text) const;
};

using TraceFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The trace file, "-" for standard output; null, and said, when it cannot be
// written. A trace on standard output keeps it to itself: what the game
// prints there (the music's error texts) goes to standard error instead.
TraceFile openTrace(const Launch& launch, const std::string& name);

// Finds the data folder and enters it (data_search.h); false, and said, when
// no place holds the data, with the message in error.
bool enterData(const Launch& launch, const std::string& option, std::string& error);

// Reads a replay named on the command line; false, and said, when it cannot.
bool loadReplayFile(const Launch& launch, const std::string& path, Replay& replay);
// Whether this game, in its data folder, plays the replay; false, and said,
// when it does not. Replays of runner options (--god) play only where
// runnerOptions is true. Another game version is only noted.
bool replayPlaysHere(const Launch& launch, const std::string& path, const Replay& replay, bool runnerOptions);

// The data folder's checksum (data_files.h), worked out on a thread of its
// own from this call on: reading and hashing every data file need not delay
// the first frame, and a recording needs it only once it is saved.
std::shared_future<std::string> dataChecksumLater();

// The header a recording starts from: this game's version and the seed; the
// data checksum goes in as it is saved (withDataChecksum).
Replay recordingHeader(uint32_t seed);
// The replay with the data checksum in its header, once it is worked out.
Replay withDataChecksum(Replay replay, const std::shared_future<std::string>& checksum);

// Writes a recorded replay; false, and said, when it is lost.
bool saveReplay(const Launch& launch, const std::filesystem::path& path, const Replay& replay);
