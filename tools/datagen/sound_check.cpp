/*
 * Judges finished sounds and reports the first fault as text, with an empty string for a pass.
 * soundFault looks for broken values, excess peak and long silence in any sound, while
 * explosionFault takes the measurements of shapeOf and holds them against limits for a blast that
 * hits hard and dies away.
 */
#include "sound_check.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "wav_writer.h"

namespace datagen {

std::string soundFault(const Samples& s) {
    if (s.empty()) return "no samples";
    // Comes first so that the scans below convert only finite values.
    for (size_t i = 0; i < s.size(); ++i)
        if (!std::isfinite(s[i])) return "not a number at sample " + std::to_string(i);
    int peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(static_cast<int>(toPcm16(v))));
    if (peak > kHighestSample)
        return "peak " + std::to_string(20 * std::log10(peak / 32767.0)) + " dBFS is above -1 dBFS";
    // The last tenth is exempt from the silence test, so a sound may fade out completely.
    const size_t body = s.size() - s.size() / 10, longest = samplesFor(kLongestGapSeconds);
    size_t run = 0;
    for (size_t i = 0; i < body; ++i) {
        run = toPcm16(s[i]) == 0 ? run + 1 : 0;
        if (run > longest) return "digital silence at " + std::to_string(timeOf(i + 1 - run)) + " s";
    }
    return "";
}

SoundShape shapeOf(const Samples& s) {
    SoundShape shape{};
    if (s.empty()) return shape;
    float peak = 0;
    double total = 0, front = 0, tail = 0, loudest = 0;
    // Loudness is taken over whole 20 ms blocks; an unfinished last block does not count.
    const size_t block = samplesFor(0.02f), tailFrom = s.size() - s.size() / 10;
    double blockEnergy = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double e = static_cast<double>(s[i]) * s[i];
        peak = std::max(peak, std::abs(s[i]));
        total += e;
        if (i < s.size() / 3) front += e;
        if (i >= tailFrom) tail += e;
        blockEnergy += e;
        if ((i + 1) % block == 0) {
            loudest = std::max(loudest, blockEnergy / static_cast<double>(block));
            blockEnergy = 0;
        }
    }
    const double tailMean = tail / static_cast<double>(s.size() - tailFrom);
    const float body = bodyRms(s);
    shape.crestDb = body > 0 ? 20 * std::log10(peak / body) : 0;
    // Energies need a factor of 10, not 20: a tail at a thousandth of the loudest block gives -30
    // dB. Without energy to compare, -200 stands for silence.
    shape.tailDb = loudest > 0 && tailMean > 0 ? static_cast<float>(10 * std::log10(tailMean / loudest)) : -200;
    shape.frontShare = total > 0 ? static_cast<float>(front / total) : 0;
    return shape;
}

std::string explosionFault(const Samples& s) {
    const SoundShape shape = shapeOf(s);
    if (shape.crestDb < kLeastCrestDb) return "crest factor " + std::to_string(shape.crestDb) + " dB: saturated";
    if (shape.tailDb > kLoudestTailDb) return "still at " + std::to_string(shape.tailDb) + " dB in its last tenth";
    if (shape.frontShare < kLeastFrontShare)
        return "only " + std::to_string(shape.frontShare * 100) + " % of its energy in its first third";
    return "";
}

}  // namespace datagen
