// Writes 16-bit PCM mono WAV files with the format chunk first.
#pragma once

#include <cstdint>
#include <string>

#include "dsp.h"

namespace datagen {

// A sample as it is written: clamped to full scale and rounded.
std::int16_t toPcm16(float v);
void writeWav(const std::string& path, const Samples& samples);

}  // namespace datagen
