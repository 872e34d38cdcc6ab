// Key bindings on any text, in the settings file and in a replay's keys
// line: what is accepted leaves every action a key (the pause may have none),
// takes no key the game keeps, and holds no key twice.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "config/settings.h"
#include "replay/replay_file.h"

namespace {

constexpr size_t kMaxKeys = 16;

bool reserved(Key key) {
    return key == Key::Escape || key == Key::M || key == Key::Minus || key == Key::Equals || key == Key::LeftBracket ||
           key == Key::RightBracket || key == Key::KeypadMinus || key == Key::KeypadPlus;
}

void checkList(const KeyList& keys, bool mayBeEmpty, bool mayBeReserved) {
    if (keys.empty() && !mayBeEmpty) __builtin_trap();
    if (keys.size() > kMaxKeys) __builtin_trap();
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!mayBeReserved && reserved(keys[i])) __builtin_trap();
        if (std::find(keys.begin() + static_cast<long>(i) + 1, keys.end(), keys[i]) != keys.end()) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string value(reinterpret_cast<const char*>(data), size);
    value.erase(std::remove(value.begin(), value.end(), '\n'), value.end());

    // The same value for every action in the settings file.
    std::string file;
    for (const char* name : {"key_up", "key_down", "key_left", "key_right", "key_fire_backwards", "key_fire_forwards",
                             "key_start", "key_pause"}) {
        file += std::string(name) + " = " + value + "\n";
    }
    Settings s;
    std::vector<SettingsProblem> problems;
    parseSettings(file, s, problems);
    const KeyBindings b = s.keyBindings();
    for (size_t a = 0; a < kActionCount; ++a) checkList(b.keys[a], a == static_cast<size_t>(Action::Pause), false);

    // As a replay's keys line: a refusal says why; the keys are a recording,
    // so a reserved key is allowed there, but not repeats or floods.
    const std::string replay = "ORQ replay\nformat 1\ngame 1\ndata 0123456789abcdef\nseed 1\nstarted x\nkeys " + value +
                               "\nfrom 0 1 0 0 0 0 0 0\nk 1 -\nend 0 close\n";
    Replay r;
    std::string error;
    if (!parseReplay(replay, r, error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    for (const KeyList& keys : r.keys.keys) checkList(keys, true, true);
    return 0;
}
