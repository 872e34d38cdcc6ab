#include "platform/audio/rate_converter.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The zeroth modified Bessel function of the first kind, by its series.
double besselI0(double x) {
    double sum = 1, term = 1;
    for (int k = 1; k < 50 && term > 1e-12 * sum; ++k) {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
    }
    return sum;
}

}  // namespace

std::optional<RateConverter> RateConverter::make(int fromRate, int toRate, Sharpness sharpness) {
    if (fromRate < kLeastRate || fromRate > kMostRate || toRate < kLeastRate || toRate > kMostRate) return std::nullopt;
    const int common = std::gcd(fromRate, toRate);
    RateConverter c;
    c.phases_ = toRate / common;
    c.step_ = fromRate / common;
    if (c.phases_ > kMostPhases) return std::nullopt;
    // The cutoff, in cycles per input frame times two: below the lower rate's Nyquist frequency.
    const double cutoff = sharpness.cutoff * std::min(1.0, static_cast<double>(toRate) / fromRate);
    const double reach = sharpness.zeroCrossings / cutoff;  // in input frames, either side
    c.halfWidth_ = static_cast<int>(std::ceil(reach));
    const int taps = c.taps();
    c.taps_.resize(static_cast<size_t>(c.phases_) * static_cast<size_t>(taps));
    const double window = besselI0(sharpness.beta);
    for (int p = 0; p < c.phases_; ++p) {
        float* row = c.taps_.data() + static_cast<size_t>(p) * static_cast<size_t>(taps);
        double sum = 0;
        for (int k = 0; k < taps; ++k) {
            // How far this tap's input frame lies from the output frame.
            const double x = static_cast<double>(p) / c.phases_ + c.halfWidth_ - 1 - k;
            const double r = x / reach;
            double h = 0;
            if (std::abs(r) < 1) {
                const double u = cutoff * x;
                const double sinc = u == 0 ? 1 : std::sin(kPi * u) / (kPi * u);
                h = cutoff * sinc * besselI0(sharpness.beta * std::sqrt(1 - r * r)) / window;
            }
            row[k] = static_cast<float>(h);
            sum += h;
        }
        // Each phase passes a steady level as it is.
        for (int k = 0; k < taps; ++k) row[k] = static_cast<float>(row[k] / sum);
    }
    return c;
}

void RateConverter::addFrame(const float* in, int phase, float gain, float* out) const {
    const int taps = this->taps();
    const float* row = taps_.data() + static_cast<size_t>(phase) * static_cast<size_t>(taps);
    float left = 0, right = 0;
    for (int k = 0; k < taps; ++k) {
        left += in[2 * k] * row[k];
        right += in[2 * k + 1] * row[k];
    }
    out[0] += left * gain;
    out[1] += right * gain;
}

std::vector<float> RateConverter::convert(const std::vector<float>& stereo) const {
    const int64_t frames = static_cast<int64_t>(stereo.size() / 2);
    // Silence either side, so that every output frame's taps fall on input.
    std::vector<float> padded(static_cast<size_t>(frames + 2 * halfWidth_ + 1) * 2, 0.0f);
    std::copy(stereo.begin(), stereo.begin() + frames * 2, padded.begin() + static_cast<size_t>(halfWidth_) * 2);
    const int64_t outFrames = (frames * phases_ + step_ - 1) / step_;
    std::vector<float> out(static_cast<size_t>(outFrames) * 2, 0.0f);
    for (int64_t n = 0; n < outFrames; ++n) {
        const int64_t at = n * step_;
        // Input frame at/phases_ - halfWidth_ + 1 is padded frame at/phases_ + 1.
        const float* taps = padded.data() + static_cast<size_t>(at / phases_ + 1) * 2;
        addFrame(taps, static_cast<int>(at % phases_), 1.0f, out.data() + n * 2);
    }
    return out;
}
