#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/video/window_size.h"

// What the player asked for on the command line. An option left out stays
// empty, so the settings file (or the built-in default) decides it.
struct CommandLine {
    bool help = false;
    bool version = false;
    std::optional<std::string> dataDir;     // --data DIR
    std::optional<bool> fullscreen;         // --fullscreen / --windowed
    std::optional<int> scale;               // --scale N: the window is N times 640 x 480
    std::optional<bool> mute;               // --mute
    std::optional<int> musicVolume;         // --music-volume 0..100
    std::optional<int> effectsVolume;       // --effects-volume 0..100
    std::optional<std::string> soundFont;   // --soundfont FILE
    std::optional<uint32_t> seed;           // --seed S
    std::optional<std::string> recordFile;  // --record FILE
    std::optional<std::string> replayFile;  // --replay FILE
    std::optional<std::string> replayLink;  // --replay-link URL: a replay shared as a link to the page
    std::optional<std::string> traceFile;   // --trace FILE ("-" is standard output)
};

// Either the options, or a message saying what was wrong with them.
struct CommandLineResult {
    CommandLine options;
    std::string error;  // empty when the command line was good
    bool ok() const { return error.empty(); }
};

// args are the arguments after the program's name.
CommandLineResult parseCommandLine(const std::vector<std::string>& args);
CommandLineResult parseCommandLine(int argc, char** argv);

// A whole decimal number from low to high: no sign, no spaces, no wrapping.
std::optional<long long> wholeNumber(const std::string& text, long long low, long long high);

// The --help text, ending in a newline.
std::string usageText();
// "orq 1.0.0"
std::string versionText();

// Exit codes of the command line: a bad option gives kExitUsage.
constexpr int kExitUsage = 2;
