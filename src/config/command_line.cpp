#include "config/command_line.h"

#include <charconv>
#include <functional>
#include <map>

#ifndef ORQ_VERSION
#define ORQ_VERSION "0.0.0"
#endif

std::optional<long long> wholeNumber(const std::string& text, long long low, long long high) {
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
    return value;
}

namespace {

using ValueOption = std::function<std::string(CommandLine&, const std::string&)>;
using FlagOption = std::function<void(CommandLine&)>;

// Each handler returns an error text, or "" when the value is good.
ValueOption numberInto(std::optional<int> CommandLine::*field, long long low, long long high, const char* what) {
    return [=](CommandLine& options, const std::string& text) -> std::string {
        const auto value = wholeNumber(text, low, high);
        if (!value) return std::string(what) + " must be a whole number from " + std::to_string(low) + " to " +
                           std::to_string(high) + ", not \"" + text + "\"";
        options.*field = static_cast<int>(*value);
        return "";
    };
}

ValueOption textInto(std::optional<std::string> CommandLine::*field) {
    return [=](CommandLine& options, const std::string& text) -> std::string {
        if (text.empty()) return "an empty name is not allowed";
        options.*field = text;
        return "";
    };
}

const std::map<std::string, ValueOption>& valueOptions() {
    static const std::map<std::string, ValueOption> options = {
        {"--data", textInto(&CommandLine::dataDir)},
        {"--scale", numberInto(&CommandLine::scale, 1, kMaxWindowScale, "--scale")},
        {"--music-volume", numberInto(&CommandLine::musicVolume, 0, 100, "--music-volume")},
        {"--effects-volume", numberInto(&CommandLine::effectsVolume, 0, 100, "--effects-volume")},
        {"--soundfont", textInto(&CommandLine::soundFont)},
        {"--seed",
         [](CommandLine& options, const std::string& text) -> std::string {
             const auto value = wholeNumber(text, 0, UINT32_MAX);
             if (!value) return "--seed must be a whole number from 0 to 4294967295, not \"" + text + "\"";
             options.seed = static_cast<uint32_t>(*value);
             return "";
         }},
        {"--record", textInto(&CommandLine::recordFile)},
        {"--replay", textInto(&CommandLine::replayFile)},
        {"--trace", textInto(&CommandLine::traceFile)},
    };
    return options;
}

const std::map<std::string, FlagOption>& flagOptions() {
    static const std::map<std::string, FlagOption> options = {
        {"--help", [](CommandLine& o) { o.help = true; }},
        {"-h", [](CommandLine& o) { o.help = true; }},
        {"--version", [](CommandLine& o) { o.version = true; }},
        {"--fullscreen", [](CommandLine& o) { o.fullscreen = true; }},
        {"--windowed", [](CommandLine& o) { o.fullscreen = false; }},
        {"--mute", [](CommandLine& o) { o.mute = true; }},
    };
    return options;
}

}  // namespace

CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult result;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        if (const auto equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        if (const auto flag = flagOptions().find(name); flag != flagOptions().end()) {
            if (value) {
                result.error = name + " takes no value";
                return result;
            }
            flag->second(result.options);
            continue;
        }
        const auto option = valueOptions().find(name);
        // A replay dropped onto the program, or opened from the desktop, comes
        // as its path alone: a path among the options is the replay to watch.
        if (option == valueOptions().end() && !name.empty() && name[0] != '-') {
            if (result.options.replayFile) {
                result.error = "one replay at a time: \"" + args[i] + "\" is one too many";
                return result;
            }
            result.options.replayFile = name;
            continue;
        }
        if (option == valueOptions().end()) {
            result.error = "unknown option \"" + args[i] + "\"";
            return result;
        }
        if (!value) {
            if (i + 1 >= args.size()) {
                result.error = name + " needs a value";
                return result;
            }
            value = args[++i];
        }
        if (std::string why = option->second(result.options, *value); !why.empty()) {
            result.error = why;
            return result;
        }
    }
    if (result.options.recordFile && result.options.replayFile) result.error = "--record and --replay exclude each other";
    return result;
}

CommandLineResult parseCommandLine(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseCommandLine(args);
}

std::string usageText() {
    return "usage: orq [OPTION]...\n"
           "       orq [OPTION]... REPLAY_FILE   watch a replay (as --replay REPLAY_FILE)\n"
           "A side-scrolling shoot-'em-up: three stages, their bosses and a staff roll.\n"
           "\n"
           "  --data DIR            read the game's pictures, sounds and music from DIR\n"
           "  --fullscreen          play full screen (the default)\n"
           "  --windowed            play in a window\n"
           "  --scale N             window size: N times 640 x 480 (1 to 16)\n"
           "  --mute                start with sound and music off\n"
           "  --music-volume V      music volume, 0 to 100\n"
           "  --effects-volume V    sound effects volume, 0 to 100\n"
           "  --soundfont FILE      the General MIDI SoundFont for the music\n"
           "  --seed S              seed of the random generator (0 to 4294967295)\n"
           "  --record FILE         record this run as a replay file\n"
           "  --replay FILE         watch a replay file (F: fast forward, Escape: quit)\n"
           "  --trace FILE          write what happens, frame by frame, as JSON Lines\n"
           "  --help                show this help and exit\n"
           "  --version             show the version and exit\n"
           "\n"
           "Options given here override the settings file for this run.\n";
}

std::string versionText() { return std::string("orq ") + ORQ_VERSION; }
