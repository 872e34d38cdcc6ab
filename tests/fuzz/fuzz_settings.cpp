// The settings reader on any text, and the merge a save does: the keys
// changed in play come out with their new values, every other key with what
// the text gave it, whatever the text was.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte chooses the keys changed in play; the rest is the file.
    const uint8_t changedMask = data[0];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    Settings read;
    std::vector<SettingsProblem> problems;
    parseSettings(text, read, problems);
    for (const SettingsProblem& p : problems) {
        if (p.line < 1 || p.what.empty()) __builtin_trap();
    }

    Settings played = read;
    std::vector<std::string_view> changed;
    const auto change = [&](int bit, std::string_view name, auto apply) {
        if (!(changedMask & (1 << bit))) return;
        apply();
        changed.push_back(name);
    };
    change(0, "music_volume", [&] { played.musicVolume = (played.musicVolume + 37) % 101; });
    change(1, "effects_volume", [&] { played.effectsVolume = (played.effectsVolume + 11) % 101; });
    change(2, "mute", [&] { played.mute = !played.mute; });
    change(3, "fullscreen", [&] { played.fullscreen = !played.fullscreen; });
    change(4, "key_up", [&] { played.keyUp = {Key::W, Key::Up}; });
    change(5, "soundfont", [&] { played.soundFont = "/usr/share/sounds/sf2/x y.sf2"; });
    change(6, "window_scale", [&] { played.windowScale = 3; });

    std::string merged = text.empty() ? settingsTemplate() : text;
    for (std::string_view name : changed) merged = withSetting(merged, name, settingText(played, name));
    Settings after;
    problems.clear();
    parseSettings(merged, after, problems);
    for (std::string_view name : settingNames()) {
        if (settingText(after, name) != settingText(played, name)) __builtin_trap();
    }
    return 0;
}
