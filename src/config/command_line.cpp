/*
 * Turns the program's arguments into a CommandLine or an error text, and writes the help. Two
 * tables, built on first use, map option names to functions: flags take no value, while value
 * options return an empty text on success or the reason for refusing. The rows of settingRows()
 * add their options to both tables and their lines to the help, so a new row needs no change here.
 * Setting values are checked at once but only queued in options.settings, where settingOption
 * finds them. Parsing stops at the first bad argument; clashes between recording and replaying are
 * tested after the loop.
 */
#include "config/command_line.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>

#include "config/setting_rows.h"

#ifndef ORQ_VERSION
// Used when the build defines no version. A definition from outside has to be a string literal
// too, since versionText appends it to a string.
#define ORQ_VERSION "0.0.0"
#endif

std::optional<long long> wholeNumber(const std::string& text, long long low, long long high) {
    // Digits only, so signs, blanks and an empty text are refused. Eighteen digits always fit a
    // long long, so the conversion cannot overflow; "007" is read as 7.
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

// Makes the reader for an option that stores its text in the given member. Giving the option again
// replaces the earlier text.
ValueOption textInto(std::optional<std::string> CommandLine::*field) {
    return [=](CommandLine& options, const std::string& text) -> std::string {
        if (text.empty()) return "an empty name is not allowed";
        options.*field = text;
        return "";
    };
}

// The parts of a row's option or help text, split at "|".
std::vector<std::string_view> pair(std::string_view text) {
    // "a|b" gives "a" and "b". An empty text gives one empty part, not none, which is why callers
    // test for an empty option themselves. The parts are views into the caller's text and must not
    // outlive it.
    std::vector<std::string_view> parts;
    for (;;) {
        const auto bar = text.find('|');
        parts.push_back(text.substr(0, bar));
        if (bar == std::string_view::npos) return parts;
        text.remove_prefix(bar + 1);
    }
}

// "--scale N" is named "--scale" and takes a value.
std::string optionName(std::string_view option) { return std::string(option.substr(0, option.find(' '))); }

// The options of the settings' rows: a bool's sets it true (or, the second of
// a pair, false); the others take a value read as the file reads it.
void addSettingOptions(std::map<std::string, ValueOption>& values, std::map<std::string, FlagOption>& flags) {
    for (const SettingRow& row : settingRows()) {
        if (row.option.empty()) continue;
        const std::string key(row.key);
        const auto names = pair(row.option);
        if (row.kind == SettingKind::Toggle) {
            for (std::size_t i = 0; i < names.size(); ++i) {
                const std::string value = i == 0 ? "true" : "false";
                // Key and value are captured by copy, because the stored function outlives this
                // loop.
                flags[optionName(names[i])] = [=](CommandLine& o) { o.settings.push_back({key, value}); };
            }
            continue;
        }
        const std::string name = optionName(names.front());
        values[name] = [=](CommandLine& o, const std::string& text) -> std::string {
            if (text.empty()) return name + ": an empty value is not allowed";
            // The value is tried on throwaway Settings, so a bad one is reported during parsing
            // and nothing is applied yet.
            Settings scratch;
            const std::string why = applySetting(scratch, key, text);
            // The reader says "key: what"; the player typed the option.
            if (!why.empty()) return name + why.substr(why.find(':'));
            o.settings.push_back({key, text});
            return "";
        };
    }
}

const std::map<std::string, ValueOption>& valueOptions();

const std::map<std::string, FlagOption>& flagOptions() {
    static const std::map<std::string, FlagOption> options = [] {
        std::map<std::string, FlagOption> flags = {
            {"--help", [](CommandLine& o) { o.help = true; }},
            {"-h", [](CommandLine& o) { o.help = true; }},
            {"--version", [](CommandLine& o) { o.version = true; }},
        };
        // addSettingOptions fills both tables in one pass; this one is dropped, and valueOptions
        // drops the flags in the same way.
        std::map<std::string, ValueOption> values;
        addSettingOptions(values, flags);
        return flags;
    }();
    return options;
}

const std::map<std::string, ValueOption>& valueOptions() {
    static const std::map<std::string, ValueOption> options = [] {
        std::map<std::string, ValueOption> values = {
            {"--data", textInto(&CommandLine::dataDir)},
            {"--seed",
             [](CommandLine& options, const std::string& text) -> std::string {
                 const auto value = wholeNumber(text, 0, UINT32_MAX);
                 if (!value) return "--seed must be a whole number from 0 to 4294967295, not \"" + text + "\"";
                 // The range check above has already limited the value to 32 bits, so the cast
                 // loses nothing.
                 options.seed = static_cast<uint32_t>(*value);
                 return "";
             }},
            {"--record", textInto(&CommandLine::recordFile)},
            {"--replay", textInto(&CommandLine::replayFile)},
            {"--replay-link", textInto(&CommandLine::replayLink)},
            {"--trace", textInto(&CommandLine::traceFile)},
        };
        std::map<std::string, FlagOption> flags;
        addSettingOptions(values, flags);
        return values;
    }();
    return options;
}

// One line of --help: the option, then its text from column 24.
std::string usageLine(std::string_view option, std::string_view text) {
    std::string line = "  ";
    line += option;
    // Pads to column 24 but leaves at least two spaces, so an option of more than 20 characters
    // pushes its text further right instead of running into it.
    line.resize(std::max<std::size_t>(line.size() + 2, 24), ' ');
    line += text;
    return line + "\n";
}

}  // namespace

std::optional<std::string> settingOption(const CommandLine& options, std::string_view key) {
    std::optional<std::string> value;
    for (const CommandLine::SettingValue& s : options.settings) {
        // Runs through the whole list without stopping, so the last value given for a key wins. An
        // option that was not given yields nullopt.
        if (s.key == key) value = s.value;
    }
    return value;
}

CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult result;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // Splits at the first equals sign, and only after a leading "--": "--data=a=b" gives the
        // value "a=b", while a replay path containing "=" stays whole. "--data=" gives an empty
        // value, not a missing one, and the option's reader refuses it.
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
            // Also refuses a path that follows --replay FILE, since both fill the same field.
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
            // The next argument is taken whatever it looks like, so "--seed -1" reaches the seed's
            // reader and gets its message. Advancing i keeps it from being parsed again as an
            // option.
            value = args[++i];
        }
        if (std::string why = option->second(result.options, *value); !why.empty()) {
            result.error = why;
            return result;
        }
    }
    // Tested after the loop, so the order of the options makes no difference and a bare replay
    // path counts as --replay.
    if (result.options.recordFile && result.options.replayFile)
        result.error = "--record and --replay exclude each other";
    // With all three given, this message replaces the one above and names --record.
    if (result.options.replayLink && (result.options.recordFile || result.options.replayFile)) {
        result.error =
            std::string(result.options.recordFile ? "--record" : "--replay") + " and --replay-link exclude each other";
    }
    return result;
}

CommandLineResult parseCommandLine(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is by convention the program's name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseCommandLine(args);
}

std::string usageText() {
    std::string text =
        "usage: orq [OPTION]...\n"
        "       orq [OPTION]... REPLAY_FILE   watch a replay (as --replay REPLAY_FILE)\n"
        "A side-scrolling shoot-'em-up: three stages, their bosses and a staff roll.\n"
        "\n";
    text += usageLine("--data DIR", "read the game's pictures, sounds and music from DIR");
    for (const SettingRow& row : settingRows()) {
        const auto options = pair(row.option), helps = pair(row.help);
        // Option and help parts are matched by position: the second name of a toggle gets the
        // second help text, or a blank one if the row has fewer texts. Rows without an option are
        // left out.
        for (std::size_t i = 0; i < options.size() && !row.option.empty(); ++i) {
            text += usageLine(options[i], i < helps.size() ? helps[i] : "");
        }
    }
    text += usageLine("--seed S", "seed of the random generator (0 to 4294967295)");
    text += usageLine("--record FILE", "record this run as a replay file");
    text += usageLine("--replay FILE", "watch a replay file (F: fast forward, Escape: quit)");
    text += usageLine("--replay-link URL", "watch the replay of a link to the game's page (...#replay=...)");
    text += usageLine("--trace FILE", "write what happens, frame by frame, as JSON Lines");
    text += usageLine("--help", "show this help and exit");
    text += usageLine("--version", "show the version and exit");
    text += "\nOptions given here override the settings file for this run.\n";
    return text;
}

std::string versionText() { return std::string("orq ") + ORQ_VERSION; }
