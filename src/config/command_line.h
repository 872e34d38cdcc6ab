#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/video/window_size.h"

// What the player asked for on the command line. An option left out stays
// empty, so the settings file (or the built-in default) decides it.
struct CommandLine {
    // A setting's option (its row in ORQ_SETTINGS names it): the key in the
    // file and the value as the file would write it.
    struct SettingValue {
        std::string key;
        std::string value;
        bool operator==(const SettingValue&) const = default;
    };

    bool help = false;
    bool version = false;
    std::optional<std::string> dataDir;     // --data DIR
    std::vector<SettingValue> settings;     // in the order given: a later one wins
    std::optional<uint32_t> seed;           // --seed S
    std::optional<std::string> recordFile;  // --record FILE
    std::optional<std::string> replayFile;  // --replay FILE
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

// The value the command line gave a setting, or nullopt.
std::optional<std::string> settingOption(const CommandLine& options, std::string_view key);

// A whole decimal number from low to high: no sign, no spaces, no wrapping.
std::optional<long long> wholeNumber(const std::string& text, long long low, long long high);

// The --help text, ending in a newline.
std::string usageText();
// "orq 1.0.0"
std::string versionText();

// Exit codes of the command line: a bad option gives kExitUsage.
constexpr int kExitUsage = 2;
