// The MIDI structure check, the reading of the presets a track chooses and
// of how long it plays, on any bytes.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "media/midi_check.h"
#include "midi/midi_presets.h"
#include "midi/midi_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    if (!checkMidiFile(data, size, why) && why.empty()) __builtin_trap();  // every refusal says why
    // Read before the check too, as the synthesizer reads whatever it is handed.
    const MidiPresetUse use = midiPresetUse(data, size);
    for (const MidiPreset& p : use.chosen) {
        if (p.program < 0 || p.program > 127 || p.bank < 0 || p.bank > kDrumBank) __builtin_trap();
    }
    const std::optional<double> seconds = midiPlaySeconds(data, size);
    if (seconds && !(std::isfinite(*seconds) && *seconds >= 0)) __builtin_trap();
    return 0;
}
