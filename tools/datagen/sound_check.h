// Faults a generated sound must not have; the generator refuses to write one that has.
#pragma once

#include <string>

#include "dsp.h"

namespace datagen {

// Full scale minus 1 dB, as a 16-bit sample.
constexpr int kHighestSample = 29204;
// The longest run of exact zeros allowed before the last tenth of a sound.
constexpr float kLongestGapSeconds = 0.020f;

// "" when the sound is fine, else what is wrong with it: a NaN or infinity, a
// peak above -1 dBFS, or digital silence in its body. Judged on the samples as
// they will be written.
std::string soundFault(const Samples& s);

// The shape of a sound, as a listener hears a blast.
struct SoundShape {
    float crestDb;     // peak over the RMS of the loud part (bodyRms)
    float tailDb;      // the last tenth's RMS under the loudest 20 ms
    float frontShare;  // the share of the energy in the first third
};
SoundShape shapeOf(const Samples& s);

// An explosion keeps its peaks (crest at least kLeastCrestDb), dies away
// (tail at most kLoudestTailDb) and is mostly over in its first third, so a
// restart cuts little of it. "" when it does all three.
constexpr float kLeastCrestDb = 12;
constexpr float kLoudestTailDb = -40;
constexpr float kLeastFrontShare = 0.6f;
std::string explosionFault(const Samples& s);

}  // namespace datagen
