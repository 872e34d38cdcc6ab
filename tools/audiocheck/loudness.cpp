/*
 * Measures interleaved stereo sound: loudness, peaks, clicks, silences, what a mono downmix loses,
 * and how a coded copy differs from its reference in a frequency band. The loudness functions
 * share one path: weightedPower filters both channels and adds their power per frame, means are
 * taken over blocks or windows, and toLufs turns a mean into a level. Averages are taken of power
 * and turned into decibels afterwards. The spectral functions cut the sound into overlapping Hann
 * windows of 2048 frames and pass them through fft. Positions and lengths are in frames unless a
 * parameter counts samples.
 */
#include "loudness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace audiocheck {

namespace {

// A second-order filter with a0 scaled to 1. z1 and z2 carry its past from sample to sample, so
// each channel and each stage needs an instance of its own, fed in order.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    double run(double x) {
        const double y = b0 * x + z1;
        // z1 must be updated before z2, because it needs the z2 of the previous sample.
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The values go in by position and must follow the order of the fields in Biquad; z1 and z2 start
// at 0.
Biquad biquadOf(const KWeightingStage& k) { return {k.b0, k.b1, k.b2, k.a1, k.a2}; }

// Per frame, the K-weighted power summed over both channels.
std::vector<double> weightedPower(const Stereo& s, int rate) {
    const size_t frames = s.size() / 2;
    std::vector<double> power(frames, 0.0);
    for (int ch = 0; ch < 2; ++ch) {
        // Built inside the channel loop so that the second channel starts with clean filters
        // instead of the first one's tail.
        const std::array<KWeightingStage, 2> k = kWeighting(rate);
        Biquad shelf = biquadOf(k[0]), pass = biquadOf(k[1]);
        for (size_t f = 0; f < frames; ++f) {
            const double y = pass.run(shelf.run(s[f * 2 + static_cast<size_t>(ch)]));
            // The channels are added, not averaged, so the same signal on both reads about 3 dB
            // louder than on one.
            power[f] += y * y;
        }
    }
    return power;
}

double toLufs(double meanSquare) {
    // The -0.691 cancels the gain of the K-weighting near 1 kHz: a mean power of 1 gives -0.691
    // LUFS. Silence gives minus infinity, which falls below every finite gate.
    return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare) : -std::numeric_limits<double>::infinity();
}

// Butterworth sections after the RBJ cookbook.
Biquad lowPassAt(int rate, double fc) {
    // The divisor is 2Q with Q = 0.7071, which makes the section Butterworth. fc has to stay below
    // half the rate. At 0 Hz the gain is exactly 1.
    const double w = 2 * std::numbers::pi * fc / rate, alpha = std::sin(w) / (2 * std::numbers::sqrt2 / 2),
                 c = std::cos(w);
    const double a0 = 1 + alpha;
    return {(1 - c) / 2 / a0, (1 - c) / a0, (1 - c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

Biquad highPassAt(int rate, double fc) {
    const double w = 2 * std::numbers::pi * fc / rate, alpha = std::sin(w) / (2 * std::numbers::sqrt2 / 2),
                 c = std::cos(w);
    const double a0 = 1 + alpha;
    // The numerator adds up to 0, so a constant offset is removed entirely, while the gain at half
    // the rate is 1.
    return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

}  // namespace

// The standard's analogue prototypes (a shelf of about +4 dB over 1.68 kHz,
// a second-order high-pass at 38 Hz) through the bilinear transform with the
// frequencies prewarped: at 48 kHz this gives the coefficients BS.1770-4
// publishes.
std::array<KWeightingStage, 2> kWeighting(int rate) {
    const double pi = std::numbers::pi;
    const double shelfHz = 1681.974450955533, shelfGainDb = 3.999843853973347, shelfQ = 0.7071752369554196;
    // vh is the gain far above the shelf, about 1.585, and vb, close to its square root, shapes
    // the slope. Low frequencies pass with gain 1.
    const double k = std::tan(pi * shelfHz / rate), vh = std::pow(10.0, shelfGainDb / 20),
                 vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1 + k / shelfQ + k * k;
    const KWeightingStage shelf{(vh + vb * k / shelfQ + k * k) / a0, 2 * (k * k - vh) / a0,
                                (vh - vb * k / shelfQ + k * k) / a0, 2 * (k * k - 1) / a0,
                                (1 - k / shelfQ + k * k) / a0};
    const double passHz = 38.13547087602444, passQ = 0.5003270373238773;
    const double kp = std::tan(pi * passHz / rate), p0 = 1 + kp / passQ + kp * kp;
    // The numerator stays 1, -2, 1 without division by p0, as in the published table. Dividing it
    // would lower every reading by about 0.04 dB at 48 kHz.
    const KWeightingStage pass{1, -2, 1, 2 * (kp * kp - 1) / p0, (1 - kp / passQ + kp * kp) / p0};
    return {shelf, pass};
}

std::vector<double> shortTermLoudness(const Stereo& s, int rate) {
    const std::vector<double> power = weightedPower(s, rate);
    // Windows of 3 s, one starting every second: 10 s of sound give 8 values, and less than 3 s
    // gives none.
    const size_t window = static_cast<size_t>(rate) * 3, hop = static_cast<size_t>(rate);
    std::vector<double> prefix(power.size() + 1, 0.0);
    // prefix[i] is the sum of the first i powers, so any window's sum is one subtraction however
    // much the windows overlap.
    for (size_t i = 0; i < power.size(); ++i) prefix[i + 1] = prefix[i] + power[i];
    std::vector<double> out;
    for (size_t start = 0; start + window <= power.size(); start += hop)
        out.push_back(toLufs((prefix[start + window] - prefix[start]) / static_cast<double>(window)));
    return out;
}

double correlation(const Stereo& s) {
    double lr = 0, ll = 0, rr = 0;
    for (size_t f = 0; f + 1 < s.size(); f += 2) {
        lr += static_cast<double>(s[f]) * s[f + 1];
        ll += static_cast<double>(s[f]) * s[f];
        rr += static_cast<double>(s[f + 1]) * s[f + 1];
    }
    // 1 means identical channels, 0 unrelated and -1 opposite. With a silent channel the quotient
    // is undefined, and 1 is returned.
    return ll > 0 && rr > 0 ? lr / std::sqrt(ll * rr) : 1;
}

Stereo summedToMono(const Stereo& s) {
    Stereo m(s.size());
    for (size_t f = 0; f + 1 < s.size(); f += 2) m[f] = m[f + 1] = 0.5f * (s[f] + s[f + 1]);
    return m;
}

// Identical channels lose 0 LU and unrelated ones of equal level about 3 LU. Opposite channels
// cancel to silence, which makes the loss infinite.
double monoLossLu(const Stereo& s, int rate) {
    return integratedLoudness(s, rate) - integratedLoudness(summedToMono(s), rate);
}

double bandMonoLossDb(const Stereo& s, int rate, double lowHz, double highHz) {
    // Two equal sections in a row give 24 dB per octave at each edge of the band. The first index
    // is the channel, since the filters keep state.
    Biquad hp[2][2] = {{highPassAt(rate, lowHz), highPassAt(rate, lowHz)},
                       {highPassAt(rate, lowHz), highPassAt(rate, lowHz)}};
    Biquad lp[2][2] = {{lowPassAt(rate, highHz), lowPassAt(rate, highHz)},
                       {lowPassAt(rate, highHz), lowPassAt(rate, highHz)}};
    double stereo = 0, mono = 0;
    for (size_t f = 0; f + 1 < s.size(); f += 2) {
        double y[2];
        for (int ch = 0; ch < 2; ++ch)
            y[ch] = lp[ch][1].run(lp[ch][0].run(hp[ch][1].run(hp[ch][0].run(s[f + static_cast<size_t>(ch)]))));
        stereo += y[0] * y[0] + y[1] * y[1];
        const double m = 0.5 * (y[0] + y[1]);
        // Counts the downmix twice, as if played on both channels, so identical channels come out
        // at 0 dB.
        mono += 2 * m * m;
    }
    return stereo > 0 && mono > 0 ? 10 * std::log10(stereo / mono) : 0;
}

Stereo fromPcm16(const int16_t* samples, size_t count) {
    Stereo s(count);
    // Dividing by 32768 maps -32768 to exactly -1, while 32767 stays just under 1. count is in
    // samples, two per frame.
    for (size_t i = 0; i < count; ++i) s[i] = static_cast<float>(samples[i]) / 32768.0f;
    return s;
}

double integratedLoudness(const Stereo& s, int rate) {
    const std::vector<double> power = weightedPower(s, rate);
    // Blocks of 400 ms start every 100 ms, so each overlaps the next by three quarters: 19200 and
    // 4800 frames at 48 kHz. rate must be at least 10 for hop to move the loop on.
    const size_t block = static_cast<size_t>(rate) * 4 / 10, hop = static_cast<size_t>(rate) / 10;
    if (power.empty()) return toLufs(0);
    std::vector<double> blocks;
    // Too short for a single block: the plain mean is returned, without gates.
    if (power.size() < block) {
        double sum = 0;
        for (double p : power) sum += p;
        return toLufs(sum / static_cast<double>(power.size()));
    }
    std::vector<double> prefix(power.size() + 1, 0.0);
    for (size_t i = 0; i < power.size(); ++i) prefix[i + 1] = prefix[i] + power[i];
    for (size_t start = 0; start + block <= power.size(); start += hop) {
        blocks.push_back((prefix[start + block] - prefix[start]) / static_cast<double>(block));
    }
    // Averages the powers of the blocks above the gate; a block exactly at the gate is left out.
    // If none pass, 0 becomes minus infinity in toLufs.
    auto gatedMean = [&](double gateLufs) {
        double sum = 0;
        size_t n = 0;
        for (double z : blocks) {
            if (toLufs(z) > gateLufs) {
                sum += z;
                ++n;
            }
        }
        return n ? sum / static_cast<double>(n) : 0.0;
    };
    // The first pass drops blocks at or below -70 and sets the second gate 10 below the mean of
    // the rest. With half the blocks at -20 and half at -40 that mean is about -23, the gate about
    // -33, and the result -20. The maximum keeps the gate at -70 for very quiet sound.
    const double relativeGate = toLufs(gatedMean(-70.0)) - 10.0;
    return toLufs(gatedMean(std::max(relativeGate, -70.0)));
}

double loudnessOfSpan(const Stereo& s, int rate, size_t from, size_t to) {
    // Filters from the start of the sound, not from the span, so the filters have already settled
    // when the span begins. No gate is applied here.
    const std::vector<double> power = weightedPower(s, rate);
    to = std::min(to, power.size());
    if (from >= to) return toLufs(0);
    double sum = 0;
    for (size_t f = from; f < to; ++f) sum += power[f];
    return toLufs(sum / static_cast<double>(to - from));
}

// The largest sample value, not the peak of the wave between samples; 1.0 reads as 0 dB.
double peakDb(const Stereo& s) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    return peak > 0 ? 20 * std::log10(static_cast<double>(peak)) : -std::numeric_limits<double>::infinity();
}

size_t clippedSamples(const int16_t* samples, size_t count) {
    size_t n = 0;
    for (size_t i = 0; i < count; ++i) n += samples[i] >= 32767 || samples[i] <= -32768;
    return n;
}

double largestStep(const Stereo& s, size_t from, size_t to) {
    double step = 0;
    to = std::min(to, s.size() / 2);
    // Frame 0 has no predecessor. For a later start the jump from from - 1 into from counts too,
    // so a click right at the edge is found.
    for (size_t f = std::max<size_t>(from, 1); f < to; ++f) {
        for (size_t ch = 0; ch < 2; ++ch)
            step = std::max(step, static_cast<double>(std::abs(s[f * 2 + ch] - s[(f - 1) * 2 + ch])));
    }
    return step;
}

double stepPercentile(const Stereo& s, double fraction) {
    std::vector<float> steps;
    steps.reserve(s.size());
    // Two samples back is the same channel one frame earlier. The steps of both channels go into
    // one list.
    for (size_t i = 2; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 2]));
    if (steps.empty()) return 0;
    // The cap lets a fraction of 1 return the largest step instead of reading past the end. With
    // 1000 steps, 0.5 picks index 500.
    const size_t k = std::min(steps.size() - 1, static_cast<size_t>(fraction * static_cast<double>(steps.size())));
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(k), steps.end());
    return steps[k];
}

Silences innerSilences(const int16_t* samples, size_t from, size_t to, size_t minFrames) {
    Silences found;
    size_t run = 0;
    auto close = [&] {
        // Strictly longer: with minFrames 100, a run of 100 zero frames is ignored and one of 101
        // counts. Silence touching from or to counts as well, so the caller picks bounds inside
        // the sound.
        if (run > minFrames) {
            ++found.count;
            found.longest = std::max(found.longest, run);
        }
        run = 0;
    };
    for (size_t f = from; f < to; ++f) {
        if (samples[f * 2] == 0 && samples[f * 2 + 1] == 0) {
            ++run;
        } else {
            close();
        }
    }
    // Ends a silence that lasts up to to, which no sounding frame has closed.
    close();
    return found;
}

namespace {

// In-place radix-2 transform without scaling. The length must be a power of two, because both the
// reordering and the doubling of len rely on it.
void fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        // j is i with its bits reversed: for n = 8, index 1 trades places with 4. The test i < j
        // swaps each pair once; a second swap would undo it.
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2 * std::numbers::pi / static_cast<double>(len);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1);
            for (size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

}  // namespace

double loudnessRange(const Stereo& s, int rate) {
    const std::vector<double> power = weightedPower(s, rate);
    const size_t window = static_cast<size_t>(rate) * 3, hop = static_cast<size_t>(rate);
    std::vector<double> prefix(power.size() + 1, 0.0);
    for (size_t i = 0; i < power.size(); ++i) prefix[i + 1] = prefix[i] + power[i];
    std::vector<double> shortTerm;
    for (size_t start = 0; start + window <= power.size(); start += hop) {
        const double l = toLufs((prefix[start + window] - prefix[start]) / static_cast<double>(window));
        if (l > -70) shortTerm.push_back(l);
    }
    if (shortTerm.empty()) return 0;
    double energy = 0;
    // Undoes toLufs, so that the mean is taken over power and not over decibels.
    for (double l : shortTerm) energy += std::pow(10.0, (l + 0.691) / 10);
    const double gate = toLufs(energy / static_cast<double>(shortTerm.size())) - 20;
    std::vector<double> kept;
    // kept cannot end up empty: the loudest window is at least as loud as the mean, and the gate
    // lies 20 below that.
    for (double l : shortTerm)
        if (l > gate) kept.push_back(l);
    std::sort(kept.begin(), kept.end());
    auto at = [&](double q) {
        // Takes the nearest rank without interpolating: of 21 values, 0.95 picks index 19 and 0.10
        // index 2. A single window gives a range of 0.
        return kept[std::min(kept.size() - 1, static_cast<size_t>(q * static_cast<double>(kept.size() - 1) + 0.5))];
    };
    return at(0.95) - at(0.10);
}

std::vector<double> bandLevels(const Stereo& s, int rate, double lowHz, double highHz, double frameSeconds) {
    // At least one sample per frame, so that the remainder below never divides by zero.
    const size_t frames = s.size() / 2, frame = std::max<size_t>(1, static_cast<size_t>(frameSeconds * rate));
    Biquad hp1 = highPassAt(rate, lowHz), hp2 = highPassAt(rate, lowHz), lp1 = lowPassAt(rate, highHz),
           lp2 = lowPassAt(rate, highHz);
    std::vector<double> levels;
    double sum = 0;
    for (size_t f = 0; f < frames; ++f) {
        const double y = lp2.run(lp1.run(hp2.run(hp1.run(0.5 * (s[f * 2] + s[f * 2 + 1])))));
        sum += y * y;
        // Only the sum starts over here; the filters run on, so frame borders cause no transients.
        // A last, incomplete frame yields no level.
        if ((f + 1) % frame == 0) {
            const double mean = sum / static_cast<double>(frame);
            // 1e-20 is -200 dB, so the floor joins the scale without a jump and keeps the
            // logarithm away from 0.
            levels.push_back(mean > 1e-20 ? 10 * std::log10(mean) : -200);
            sum = 0;
        }
    }
    return levels;
}

// Takes a copy because nth_element reorders it. For an even count it returns the upper of the
// middle two: 3 for 1, 2, 3, 4.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

double rollOffHz(const Stereo& s, int rate, double share) {
    const size_t n = 2048, frames = s.size() / 2;
    std::vector<double> spectrum(n / 2, 0.0);
    for (size_t start = 0; start + n <= frames; start += n / 2) {
        std::vector<std::complex<double>> a(n);
        for (size_t i = 0; i < n; ++i) {
            const double window =
                0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n));
            a[i] = window * 0.5 * (s[(start + i) * 2] + s[(start + i) * 2 + 1]);
        }
        fft(a);
        for (size_t k = 0; k < n / 2; ++k) spectrum[k] += std::norm(a[k]);
    }
    double total = 0;
    for (double p : spectrum) total += p;
    double sum = 0;
    for (size_t k = 0; k < n / 2; ++k) {
        sum += spectrum[k];
        // Bins are rate / 2048 apart, 23.4 Hz at 48 kHz. Silence, or fewer than 2048 frames, has a
        // total of 0 and meets the condition at bin 0, giving 0 Hz.
        if (sum >= share * total) return static_cast<double>(k) * rate / static_cast<double>(n);
    }
    return rate / 2.0;
}

}  // namespace audiocheck

namespace audiocheck {

namespace {

// Per frame of 2048 (half overlapping, Hann window), the power of each bin
// from lowHz to highHz, both channels' spectra added.
std::vector<std::vector<double>> spectrogram(const Stereo& s, int rate, double lowHz, double highHz) {
    const size_t n = 2048, frames = s.size() / 2;
    // Rounded down to whole bins, with high itself left out: at 48 kHz, 8000 to 16000 Hz covers
    // bins 341 to 681. lowHz must not exceed highHz, or the size high - low wraps around.
    const size_t low = static_cast<size_t>(lowHz * n / rate), high = static_cast<size_t>(highHz * n / rate);
    std::vector<std::vector<double>> out;
    std::vector<double> window(n);
    for (size_t i = 0; i < n; ++i)
        window[i] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n));
    for (size_t start = 0; start + n <= frames; start += n / 2) {
        std::vector<double> power(high - low, 0.0);
        for (size_t ch = 0; ch < 2; ++ch) {
            std::vector<std::complex<double>> a(n);
            for (size_t i = 0; i < n; ++i) a[i] = window[i] * s[(start + i) * 2 + ch];
            fft(a);
            // Adds the power of the channels after the transform, so opposite channels do not
            // cancel as they would in a downmix.
            for (size_t k = low; k < high; ++k) power[k - low] += std::norm(a[k]);
        }
        out.push_back(std::move(power));
    }
    return out;
}

}  // namespace

double spectralHoleShare(const Stereo& coded, const Stereo& reference, int rate, double lowHz, double highHz,
                         double holeDb, double contentDb) {
    const auto c = spectrogram(coded, rate, lowHz, highHz), r = spectrogram(reference, rate, lowHz, highHz);
    // Decibels become power factors: a holeDb of 20 gives 0.01, a contentDb of 40 gives 0.0001.
    const double hole = std::pow(10.0, -holeDb / 10), content = std::pow(10.0, -contentDb / 10);
    size_t cells = 0, holes = 0;
    // Compares equal frame numbers, so both sounds must be aligned in time; a surplus at the end
    // of the longer one is ignored.
    for (size_t f = 0; f < std::min(c.size(), r.size()); ++f) {
        // Needs a band at least one bin wide, as the largest of an empty row cannot be read.
        const double loudest = *std::max_element(r[f].begin(), r[f].end());
        // In a silent frame the limit below would be 0, and every bin would count as content.
        if (loudest <= 0) continue;
        for (size_t k = 0; k < r[f].size(); ++k) {
            if (r[f][k] < loudest * content) continue;
            ++cells;
            holes += c[f][k] < r[f][k] * hole;
        }
    }
    return cells ? static_cast<double>(holes) / static_cast<double>(cells) : 0;
}

double bandDifferenceDb(const Stereo& coded, const Stereo& reference, int rate, double lowHz, double highHz) {
    double c = 0, r = 0;
    for (const auto& frame : spectrogram(coded, rate, lowHz, highHz))
        for (double p : frame) c += p;
    for (const auto& frame : spectrogram(reference, rate, lowHz, highHz))
        for (double p : frame) r += p;
    // Positive when the coded sound has more power in the band. Totals are compared rather than
    // frames, so a small shift in time matters little; -200 stands for a band that is silent on
    // either side.
    return c > 0 && r > 0 ? 10 * std::log10(c / r) : -200;
}

}  // namespace audiocheck
