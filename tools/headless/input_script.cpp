/*
 * Reads a key script into a map from frame to held keys, then plays it into the input. load passes
 * the whole file to parse and puts the path before its error; keysAt finds the set in force at a
 * frame, and apply hands such a set to the input as its full state. parse also notes whether a
 * controller name occurs, which apply depends on, so parsing comes first.
 */
#include "headless/input_script.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/files/data_file.h"
#include "platform/system/printable.h"
#include "replay/replay_file.h"

namespace {
// A script of a key change on every frame of ten hours is under 16 MiB.
constexpr size_t kMaxScriptBytes = size_t{16} << 20;

const std::set<std::string> kJoystick = {"j1", "j2", "j3", "j4", "jstart", "jback", "jup", "jdown", "jleft", "jright"};
}  // namespace

bool InputScript::load(const std::string& path, std::string& error) {
    std::vector<uint8_t> bytes;
    std::string why;
    if (!readDataFile(path, bytes, why, kMaxScriptBytes)) {
        error = "cannot read input script " + printable(path) + ": " + why;
        return false;
    }
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    if (!parse(in, error)) {
        error = printable(path) + ": " + error;
        return false;
    }
    return true;
}

// Adds to lines_ without clearing it; when a line is refused, the entries from the lines before it
// remain.
bool InputScript::parse(std::istream& in, std::string& error) {
    std::string text;
    for (int lineNumber = 1; std::getline(in, text); ++lineNumber) {
        std::istringstream line(text);
        long long frame = 0;
        std::string keys, extra;
        if (!(line >> frame)) {
            if (text.find_first_not_of(" \t\r") == std::string::npos) continue;  // blank line
            error = "line " + std::to_string(lineNumber) + ": expected FRAME KEYS";
            return false;
        }
        // Any third word is refused, so "10 up, z" fails because of its space while "10 up,z"
        // passes.
        if (!(line >> keys) || (line >> extra) || frame < 0) {
            error = "line " + std::to_string(lineNumber) + ": expected FRAME KEYS";
            return false;
        }
        // Reading into a long long lets a frame just past INT_MAX get this message; one too big
        // even for that fails the read above and gets "expected FRAME KEYS".
        if (frame > INT_MAX) {
            error = "line " + std::to_string(lineNumber) + ": frame " + std::to_string(frame) + " is past " +
                    std::to_string(INT_MAX);
            return false;
        }
        KeySet set;
        if (keys != "-") {
            std::istringstream names(keys);
            for (std::string name; std::getline(names, name, ',');) {
                if (kJoystick.count(name)) {
                    usesJoystick_ = true;
                    set.insert(name);
                    continue;
                }
                const std::optional<Key> key = keyFromName(name);
                if (!key) {
                    error = "line " + std::to_string(lineNumber) + ": unknown key '" + printable(name) + "'";
                    return false;
                }
                // Stored under inputName's spelling, since apply looks keys up by that name.
                set.insert(inputName(*key));
            }
        }
        // A frame given twice keeps its later line, and the map sorts frames, so lines may come in
        // any order.
        lines_[static_cast<int>(frame)] = set;
    }
    return true;
}

KeySet InputScript::keysAt(int frame) const {
    // upper_bound finds the first entry after the frame, so the one before it is in force. With
    // lines at 10 and 50, frame 30 gets the keys of 10, and frame 5 gets none.
    auto it = lines_.upper_bound(frame);
    if (it == lines_.begin()) return {};
    return std::prev(it)->second;
}

void InputScript::apply(const KeySet& keys, LatchedInput& input) const {
    // Goes through every key, not just the held ones, so that keys missing from the set are
    // released.
    for (std::size_t i = 0; i < static_cast<std::size_t>(Key::Count); ++i) {
        const Key key = static_cast<Key>(i);
        input.setKey(key, keys.count(inputName(key)) > 0);
    }
    input.setJoystickAttached(usesJoystick_);
    if (!usesJoystick_) return;
    const char* const buttons[] = {"j1", "j2", "j3", "j4"};
    for (int b = 0; b < 4; ++b) input.setButton(b, keys.count(buttons[b]) > 0);
    input.setButton(kStartButton, keys.count("jstart") > 0);
    input.setButton(kBackButton, keys.count("jback") > 0);
    // An axis runs from 0 to 65535 with 32767 as rest; if both directions are held, the low one
    // (left or up) wins.
    const auto axis = [&](const char* low, const char* high) -> uint32_t {
        if (keys.count(low)) return 0;
        if (keys.count(high)) return 65535;
        return 32767;
    };
    input.setAxes(axis("jleft", "jright"), axis("jup", "jdown"));
}
