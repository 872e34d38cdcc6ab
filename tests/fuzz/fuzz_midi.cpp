// The MIDI structure check on any bytes.
#include <cstdint>
#include <string>

#include "media/midi_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    if (!checkMidiFile(data, size, why) && why.empty()) __builtin_trap();  // every refusal says why
    return 0;
}
