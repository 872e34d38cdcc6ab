// Writes 16-bit PCM mono WAV files with the format chunk first.
#pragma once

#include "dsp.h"

#include <string>

namespace datagen {

void writeWav(const std::string& path, const Samples& samples);

}  // namespace datagen
