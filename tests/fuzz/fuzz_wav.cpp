// The WAV reader on any bytes, and what it accepts converted for the device.
#include <cstdint>
#include <string>
#include <vector>

#include "media/wav_reader.h"
#include "platform/audio/effect_mixer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PcmFormat format;
    std::vector<uint8_t> samples;
    std::string why;
    if (parseWav(data, size, format, samples, why) != WavResult::Loaded) return 0;
    std::vector<int16_t> converted;
    if (convertToDeviceFormat(format, samples.data(), samples.size(), converted) && converted.size() % 2 != 0) {
        __builtin_trap();  // stereo frames come in pairs
    }
    return 0;
}
