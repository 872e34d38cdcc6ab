// Faults a generated sound must not have; the generator refuses to write one that has.
#pragma once

#include "dsp.h"

#include <string>

namespace datagen {

// Full scale minus 1 dB, as a 16-bit sample.
constexpr int kHighestSample = 29204;
// The longest run of exact zeros allowed before the last tenth of a sound.
constexpr float kLongestGapSeconds = 0.020f;

// "" when the sound is fine, else what is wrong with it: a NaN or infinity, a
// peak above -1 dBFS, or digital silence in its body. Judged on the samples as
// they will be written.
std::string soundFault(const Samples& s);

}  // namespace datagen
