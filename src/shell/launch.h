#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "replay/replay_file.h"

class AudioDevice;
class JsonTrace;
class LatchedInput;
class SdlVideo;
struct Platform;
struct PlayerSettings;
struct Settings;

// What orq and orq-headless share as they start and end: the trace file, the
// data folder, the replay to play or the one recorded. Each failure is said
// on standard error as "PROGRAM: what went wrong".
struct Launch {
    const char* program;  // "orq" or "orq-headless"
    void say(const std::string& text) const;
    // What was said last, for a refusal to show where standard error is not seen.
    mutable std::string lastSaid;
};

using TraceFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The trace file, "-" for standard output; null, and said, when it cannot be
// written. A trace on standard output keeps it to itself: what the game
// prints there (the music's error texts) goes to standard error instead.
TraceFile openTrace(const Launch& launch, const std::string& name);

// Finds the data folder and enters it (data_search.h); false, and said, when
// no place holds the data, with the message in error. optionRefused: the
// folder named by --data does not hold the data (exit kExitUsage).
bool enterData(const Launch& launch, const std::string& option, std::string& error, bool& optionRefused);

// Whether --record's file can be written once the run is over: its folder
// exists and is writable, and what is there is a regular file. Said when not.
bool recordFileWritable(const Launch& launch, const std::filesystem::path& path);

// Whether an output file named on the command line is one of its inputs (the
// trace written over the replay being read); said when it is.
bool outputIsInput(const Launch& launch, const std::vector<std::string>& inputs,
                   const std::vector<std::string>& outputs);

// Reads a replay named on the command line; false, and said, when it cannot.
bool loadReplayFile(const Launch& launch, const std::string& path, Replay& replay);
// Reads the replay a link to the page carries (replay/replay_link.h). The
// refusal, one line for the player, or "" when the replay was read.
std::string replayFromLink(const std::string& link, Replay& replay);
// The same, said as PROGRAM: ... when refused.
bool loadReplayLink(const Launch& launch, const std::string& link, Replay& replay);
// Whether this game, in its data folder, plays the replay; false, and said,
// when it does not. Replays of runner options (--god) play only where
// runnerOptions is true. Another game version is only noted.
bool replayPlaysHere(const Launch& launch, const std::string& path, const Replay& replay, bool runnerOptions);

// The header a recording starts from: this game's version, its play
// checksum, the seed.
Replay recordingHeader(uint32_t seed);
// That, with the player's keys and stick threshold: what a play under
// usePlayerControls reads, so that its replay plays the same anywhere.
Replay recordingHeader(uint32_t seed, const Settings& player);
// The game reads the keys and the stick as the player's settings say.
void usePlayerControls(Platform& platform, const Settings& player);

// Writes a recorded replay; false, and said, when it is lost.
bool saveReplay(const Launch& launch, const std::filesystem::path& path, const Replay& replay);

// The trace's quit line, if there is a trace: it carries the frame number the
// runner gives it, after the last frame for a closed window, the one that did
// not run for Escape.
void traceQuit(JsonTrace* trace, int code, ReplayEnd end);

// Watches the replay in the game's window until it ends, the player presses
// Escape or closes the window; returns the main loop's exit code. The game
// reads the recorded keys; windowKeys, the player's own, only steer the
// watching (fast forward, pause, steps). The ship's death pause is waited out
// as in the game (quicker when fast), with the window still answering. With
// a trace, every frame is traced and the quit line ends it.
// windowClosed, if given, says whether the player closed the window.
int watchReplayInWindow(const Replay& replay, SdlVideo& window, LatchedInput& windowKeys, AudioDevice& audio,
                        JsonTrace* trace, PlayerSettings& settings, bool* windowClosed = nullptr);

// The menu's Replays page on the replays kept in folder: the list, and
// watching one (read whole and checked first; one that does not play here is
// said and not watched) through watch, which returns false when the window
// was closed meanwhile. Where the replays are kept is the caller's: the
// browser's folder, or, one day, a file the player opens.
void offerKeptReplays(PlayerSettings& player, const std::filesystem::path& folder,
                      std::function<bool(const Replay&)> watch);
