#include "config/settings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "config/setting_rows.h"
#include "platform/files/data_file.h"
#include "platform/files/file_lock.h"
#include "platform/files/path_text.h"
#include "platform/files/text_form.h"
#include "platform/files/user_folders.h"
#include "platform/system/player_notes.h"
#include "platform/system/printable.h"

namespace {

// Far above any settings file a person writes; a stray huge file is refused.
constexpr size_t kMaxSettingsBytes = size_t{1} << 20;
// More keys than anyone binds to one action.
constexpr size_t kMaxKeysPerAction = 16;

// Returns a view into s, not a copy. Cutting "\r" matters for files with Windows line ends,
// because splitLines cuts at "\n" alone.
std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Built piece by piece: GCC 12 warns falsely about "\"" + std::string(...).
std::string quoted(std::string_view text) {
    std::string q;
    q.reserve(text.size() + 2);
    q += '"';
    q += printable(text);
    q += '"';
    return q;
}

// Reading one value; "" when it is good, else what is wrong with it.
std::string readValue(std::string_view text, bool& out) {
    for (const char* yes : {"true", "yes", "on", "1"}) {
        if (sameLetters(text, yes)) {
            out = true;
            return "";
        }
    }
    for (const char* no : {"false", "no", "off", "0"}) {
        if (sameLetters(text, no)) {
            out = false;
            return "";
        }
    }
    return quoted(text) + " is not true or false";
}

template <int Min, int Max>
std::string readValue(std::string_view text, Bounded<Min, Max>& out) {
    int n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < Min || n > Max) {
        return quoted(text) + " is not a whole number from " + std::to_string(Min) + " to " + std::to_string(Max);
    }
    out = n;
    return "";
}

std::string readValue(std::string_view text, ScaleMode& out) {
    for (const auto& [name, mode] : {std::pair{"auto", ScaleMode::Auto}, std::pair{"integer", ScaleMode::Integer},
                                     std::pair{"fit", ScaleMode::Fit}}) {
        if (sameLetters(text, name)) {
            out = mode;
            return "";
        }
    }
    return quoted(text) + " is not auto, integer or fit";
}

std::string readValue(std::string_view text, std::string& out) {
    out = text;
    return "";
}

std::string readValue(std::string_view text, KeyList& out) {
    KeyList keys;
    if (!text.empty()) {
        std::size_t start = 0;
        for (;;) {
            const auto comma = text.find(',', start);
            const std::string_view name =
                trimmed(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
            const auto key = keyFromName(name);
            if (!key) return quoted(name) + " is not a key name";
            if (reservedKey(*key)) {
                return std::string(keyName(*key)) + " is kept by the game (Escape quits, M mutes, Minus, Equals, " +
                       "the brackets and the keypad's minus and plus set the volumes); the keys of this action " +
                       "are unchanged";
            }
            if (std::find(keys.begin(), keys.end(), *key) == keys.end()) {
                if (keys.size() == kMaxKeysPerAction) {
                    return "more than " + std::to_string(kMaxKeysPerAction) +
                           " keys; the keys of this action are unchanged";
                }
                keys.push_back(*key);
            }
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
    }
    out = std::move(keys);
    return "";
}

// The writeValue functions must give text that the matching readValue accepts, because remember()
// passes a setting through both to store it.
std::string writeValue(bool v) { return v ? "true" : "false"; }
template <int Min, int Max>
std::string writeValue(Bounded<Min, Max> v) {
    return std::to_string(v.value);
}
std::string writeValue(const std::string& v) { return v; }
std::string writeValue(ScaleMode v) {
    switch (v) {
        case ScaleMode::Integer: return "integer";
        case ScaleMode::Fit: return "fit";
        case ScaleMode::Auto: break;
    }
    return "auto";
}
// Joined with a comma and a space, which readValue trims away again. An empty list gives an empty
// text, written to the file as a bare "key_pause =".
std::string writeValue(const KeyList& keys) {
    std::string text;
    for (Key k : keys) {
        if (!text.empty()) text += ", ";
        text += keyName(k);
    }
    return text;
}

// What is wrong with a value read for key name beyond its form; "".
template <class T>
std::string misfit(std::string_view, const T&) {
    return "";
}
// An action without a key cannot be played; only the pause, which the game
// did without, may have none (the pad's Start still pauses).
std::string misfit(std::string_view name, const KeyList& keys) {
    if (!keys.empty() || name == "key_pause") return "";
    return "no key would be left for this action; its keys are unchanged";
}

}  // namespace

// Sets key name from its text; "" when done, else what is wrong.
std::string applySetting(Settings& s, std::string_view name, std::string_view value) {
#define ORQ_SETTING_READ(type, field, key, fallback, comment, ...) \
    if (name == key) {                                             \
        type v = s.field;                                          \
        std::string error = readValue(value, v);                   \
        if (error.empty()) error = misfit(name, v);                \
        if (!error.empty()) return key ": " + error;               \
        s.field = std::move(v);                                    \
        return "";                                                 \
    }
    ORQ_SETTINGS(ORQ_SETTING_READ)
#undef ORQ_SETTING_READ
    return "unknown key " + quoted(name);
}

namespace {

// The key of a "key = value" line, or nullopt for a comment or a line without "=".
std::optional<std::string_view> lineKey(std::string_view line) {
    line = trimmed(line);
    if (line.empty() || line[0] == '#' || line[0] == ';') return std::nullopt;
    // Cuts at the first equals sign, as parseSettings does, so the two agree on what the key of a
    // line is.
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return trimmed(line.substr(0, equals));
}

std::string settingLine(std::string_view name, std::string_view value) {
    std::string line(name);
    line += " =";
    // Without a value the line ends at the equals sign, with no trailing space.
    if (!value.empty()) {
        line += ' ';
        line.append(value);
    }
    return line;
}

// The lines are views into text, which must outlive them. A newline at the very end starts no
// further line, while empty lines in between are kept, so an index plus one is the line number an
// editor shows.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

KeyList defaultKeys(Action action) { return KeyBindings::defaultKeys()[static_cast<std::size_t>(action)]; }

namespace {
// A template so that one switch serves both const and changeable settings: auto& gives a const
// list for the first and a writable one for the second. Pause leaves the switch and is handled by
// the last return, which gives the function a result on all paths.
template <class S>
auto& keysIn(S& s, Action action) {
    switch (action) {
        case Action::Up: return s.keyUp;
        case Action::Down: return s.keyDown;
        case Action::Left: return s.keyLeft;
        case Action::Right: return s.keyRight;
        case Action::FireBackward: return s.keyFireBackwards;
        case Action::FireForward: return s.keyFireForwards;
        case Action::Start: return s.keyStart;
        case Action::Pause:
        case Action::Count: break;
    }
    return s.keyPause;
}
}  // namespace

KeyBindings Settings::keyBindings() const {
    KeyBindings b;
    for (std::size_t i = 0; i < kActionCount; ++i) b[static_cast<Action>(i)] = keysIn(*this, static_cast<Action>(i));
    return b;
}

KeyList& Settings::keysOf(Action action) { return keysIn(*this, action); }

// The names must be spelled as in ORQ_SETTINGS, because readSetting and settingText find a setting
// by comparing this text.
std::string_view actionSettingName(Action action) {
    switch (action) {
        case Action::Up: return "key_up";
        case Action::Down: return "key_down";
        case Action::Left: return "key_left";
        case Action::Right: return "key_right";
        case Action::FireBackward: return "key_fire_backwards";
        case Action::FireForward: return "key_fire_forwards";
        case Action::Start: return "key_start";
        case Action::Pause:
        case Action::Count: break;
    }
    return "key_pause";
}

void parseSettings(std::string_view text, Settings& settings, std::vector<SettingsProblem>& problems) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte-order mark some editors add
    const auto lines = splitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const std::string_view line = trimmed(lines[i]);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            problems.push_back({number, "expected key = value"});
            continue;
        }
        std::string error = applySetting(settings, trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)));
        if (!error.empty()) problems.push_back({number, std::move(error)});
    }
}

std::string settingText(const Settings& s, std::string_view name) {
#define ORQ_SETTING_WRITE(type, field, key, fallback, comment, ...) \
    if (name == key) return writeValue(s.field);
    ORQ_SETTINGS(ORQ_SETTING_WRITE)
#undef ORQ_SETTING_WRITE
    return "";
}

std::vector<std::string_view> settingNames() {
    return {
#define ORQ_SETTING_NAME(type, field, key, fallback, comment, ...) key,
        ORQ_SETTINGS(ORQ_SETTING_NAME)
#undef ORQ_SETTING_NAME
    };
}

std::string settingsTemplate() {
    const Settings defaults;
    std::string text =
        "# ORQ settings: one \"key = value\" a line; lines that start with # are comments.\n"
        "# The game rewrites this file when you change something in play (the menu,\n"
        "# Alt+Enter, M, the volume keys); command-line options count for one run only.\n"
        "# Key names: the letters and digits, Up, Down, Left, Right, Space, Return,\n"
        "# Shift, Ctrl, Tab, F1 to F12, Keypad0 to Keypad9, Pause, Minus, Equals...\n";
#define ORQ_SETTING_TEMPLATE(type, field, key, fallback, comment, ...)                       \
    if (std::string_view(comment).empty()) {                                                 \
        text += "# " + settingLine(key, writeValue(defaults.field)) + "\n";                  \
    } else {                                                                                 \
        text += "\n# " comment "\n# " + settingLine(key, writeValue(defaults.field)) + "\n"; \
    }
    ORQ_SETTINGS(ORQ_SETTING_TEMPLATE)
#undef ORQ_SETTING_TEMPLATE
    return text;
}

// Replaces one line and keeps the others. A line that sets the key is preferred, then a
// commented-out one such as the template writes, and if there is neither the setting goes at the
// end.
std::string withSetting(std::string_view text, std::string_view name, std::string_view value) {
    auto lines = splitLines(text);
    const std::string replacement = settingLine(name, value);
    std::optional<std::size_t> own, commented;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Runs on to the last match, because that is the line that counts when parseSettings reads
        // a key twice.
        if (lineKey(lines[i]) == name) own = i;
        const std::string_view t = trimmed(lines[i]);
        // Takes the text after the "#" as if it were a live line, so "# key_up = Up" is found for
        // key_up. The first such line is used.
        if (!commented && !t.empty() && t[0] == '#' && lineKey(t.substr(1)) == name) commented = i;
    }
    const auto at = own ? own : commented;
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Other lines go out as they came in, and the newline added after each one also completes
        // a last line that had none.
        out += (at && *at == i) ? std::string_view(replacement) : lines[i];
        out += '\n';
    }
    if (!at) out += replacement + "\n";
    return out;
}

std::string settingsFolder() { return pathText(userFolder(UserFolder::Config)); }

namespace {

// Reads the file at path as UTF-8 with LF line ends, and the form it is
// stored in (a new file's when there is none); false with why when something
// is there that cannot be read. A missing file reads as empty.
bool readSettingsText(const std::string& path, std::string& text, std::string& why, TextForm& form) {
    text.clear();
    form = newTextForm();
    // Nothing there, or a link to a file not made yet: the defaults, and a
    // save makes the file (through the link).
    if (nothingAt(path)) return true;
    // Read as carefully as the data files: a FIFO or device here must not hang the game.
    std::vector<uint8_t> bytes;
    if (!readDataFile(path, bytes, why, kMaxSettingsBytes)) return false;
    text = decodeText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), form);
    return true;
}

}  // namespace

SettingsFile SettingsFile::load(const std::string& path) {
    SettingsFile file;
    file.path = path;
    if (path.empty()) return file;
    std::string why;
    TextForm form;
    if (!readSettingsText(path, file.text, why, form)) {
        // What the player wrote is still there: it must not be replaced by the defaults.
        file.locked = true;
        std::fprintf(stderr,
                     "orq: cannot read %s (%s); the settings are the defaults, and changes made in play will "
                     "not be saved\n",
                     printable(path).c_str(), why.c_str());
        return file;
    }
    std::vector<SettingsProblem> problems;
    parseSettings(file.text, file.stored, problems);
    // A file that is not a settings file at all should not flood the terminal.
    constexpr std::size_t kShown = 10;
    for (std::size_t i = 0; i < problems.size() && i < kShown; ++i) {
        std::fprintf(stderr, "orq: %s line %d: %s; line ignored\n", printable(path).c_str(), problems[i].line,
                     problems[i].what.c_str());
    }
    if (problems.size() > kShown) {
        std::fprintf(stderr, "orq: %s: %zu more bad lines ignored\n", printable(path).c_str(),
                     problems.size() - kShown);
    }
    return file;
}

void SettingsFile::sayOnce(const std::string& text) {
    if (said) return;
    said = true;
    notePlayer("Settings not saved", text);
}

bool SettingsFile::remember(const Settings& current, std::string_view name) {
    const std::string value = settingText(current, name);
    applySetting(stored, name, value);
    if (path.empty() || locked) return false;
    changed.insert(std::string(name));

    // Another game, or the player with an editor, may have changed the file
    // since: only the keys this game changed since its own last save are
    // written over it, under the lock that other games take for theirs, so
    // a change of theirs is neither lost nor written back over later.
    const std::filesystem::path target = pathFromText(path);
    std::string error;
    if (!makeUserFolder(target.parent_path(), error)) {
        sayOnce("the settings are not saved: " + printable(error));
        return false;
    }
    const FileLock lock(target);
    std::string now, why;
    TextForm form;
    if (!readSettingsText(path, now, why, form)) {
        locked = true;
        sayOnce("cannot read " + printable(path) + " (" + why + "); changes made in play will not be saved");
        return false;
    }
    std::string updated = now.empty() ? settingsTemplate() : now;
    for (const std::string& key : changed) updated = withSetting(updated, key, settingText(stored, key));
    if (!writeFileAtomically(target, encodeText(updated, form), error)) {
        sayOnce("the settings are not saved: " + printable(error));
        return false;
    }
    changed.clear();
    text = std::move(updated);
    return true;
}
