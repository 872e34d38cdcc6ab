// orq's command line on any arguments (one a line): either options
// within their ranges, or a message; and the settings they make for a run
// stay within the settings' own bounds.
#include <cstdint>
#include <string>
#include <vector>

#include "config/command_line.h"
#include "config/overrides.h"
#include "config/setting_rows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            args.emplace_back();
        } else {
            args.back() += static_cast<char>(data[i]);
        }
    }
    const CommandLineResult result = parseCommandLine(args);
    if (!result.ok()) return 0;
    const CommandLine& o = result.options;
    if (o.recordFile && o.replayFile) __builtin_trap();
    for (const auto* name : {&o.dataDir, &o.recordFile, &o.replayFile, &o.traceFile}) {
        if (*name && (*name)->empty()) __builtin_trap();
    }
    // Every setting the line gave was read as the file reads it.
    for (const CommandLine::SettingValue& v : o.settings) {
        Settings scratch;
        if (v.value.empty() || !applySetting(scratch, v.key, v.value).empty()) __builtin_trap();
    }
    const Settings s = withOverrides(Settings{}, o);
    if (s.musicVolume < 0 || s.musicVolume > 100 || s.effectsVolume < 0 || s.effectsVolume > 100) __builtin_trap();
    if (s.windowScale < 0 || s.windowScale > kMaxWindowScale) __builtin_trap();
    return 0;
}
