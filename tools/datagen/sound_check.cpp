#include "sound_check.h"

#include "wav_writer.h"

#include <cmath>
#include <cstdlib>

namespace datagen {

std::string soundFault(const Samples& s)
{
    if (s.empty()) return "no samples";
    for (size_t i = 0; i < s.size(); ++i)
        if (!std::isfinite(s[i])) return "not a number at sample " + std::to_string(i);
    int peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(static_cast<int>(toPcm16(v))));
    if (peak > kHighestSample)
        return "peak " + std::to_string(20 * std::log10(peak / 32767.0)) + " dBFS is above -1 dBFS";
    const size_t body = s.size() - s.size() / 10, longest = samplesFor(kLongestGapSeconds);
    size_t run = 0;
    for (size_t i = 0; i < body; ++i) {
        run = toPcm16(s[i]) == 0 ? run + 1 : 0;
        if (run > longest) return "digital silence at " + std::to_string(timeOf(i + 1 - run)) + " s";
    }
    return "";
}

}  // namespace datagen
