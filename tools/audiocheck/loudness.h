// Loudness and level measures of interleaved stereo at the device's rate.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace audiocheck {

// What every track's mix is held to, with any SoundFont: a mono speaker loses
// little of it (the render step fails the build on a rendering that misses).
constexpr double kLeastCorrelation = 0.3, kMostMonoLossLu = 1.5;
// What a lossy encoding is held to against what it encodes: the band up to
// 16 kHz kept (12 to 16 kHz within 3 dB) and no holes between the harmonics
// at 2 to 8 kHz (spectralHoleShare at most 1 %). The render step fails the
// build on a page's rendering that misses.
constexpr double kKeptBandLowHz = 12000, kKeptBandHighHz = 16000, kMostKeptBandLossDb = 3;
constexpr double kHoleLowHz = 2000, kHoleHighHz = 8000, kMostHoleShare = 0.01;

// Full scale 1.0, interleaved left and right.
using Stereo = std::vector<float>;

Stereo fromPcm16(const int16_t* samples, size_t count);

// One K-weighting stage: y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2.
struct KWeightingStage {
    double b0, b1, b2, a1, a2;
};
// The pre-filter (shelf) and the RLB high-pass of BS.1770-4 for a sample rate.
std::array<KWeightingStage, 2> kWeighting(int rate);

// Integrated loudness after ITU-R BS.1770: K-weighting, 400 ms blocks every
// 100 ms, the absolute gate at -70 LUFS and the relative gate 10 LU under the
// gated mean. A sound shorter than one block is measured as one block of its
// own length. -inf for silence.
double integratedLoudness(const Stereo& s, int rate);

// K-weighted mean-square level of frames [from, to), in LUFS, ungated.
double loudnessOfSpan(const Stereo& s, int rate, size_t from, size_t to);

// Largest absolute sample, in dBFS.
double peakDb(const Stereo& s);

// Samples at the very ends of the 16-bit range.
size_t clippedSamples(const int16_t* samples, size_t count);

// The largest step from one sample to the next on either channel in frames
// [from, to); and the step that 99.99 % of all steps stay within.
double largestStep(const Stereo& s, size_t from, size_t to);
double stepPercentile(const Stereo& s, double fraction);

// Runs of digital silence (both channels exactly 0) longer than minFrames
// inside frames [from, to): their count and the longest, in frames.
struct Silences {
    size_t count = 0;
    size_t longest = 0;
};
Silences innerSilences(const int16_t* samples, size_t from, size_t to, size_t minFrames);

// The frequency under which the given share of the energy lies (both
// channels summed to mono).
double rollOffHz(const Stereo& s, int rate, double share);

// Loudness range after EBU Tech 3342: short-term loudness (3 s windows every
// second), gated at -70 LUFS and 20 LU under their mean, from the 10th to the
// 95th percentile, in LU. 0 for a sound shorter than one window.
double loudnessRange(const Stereo& s, int rate);

// The level, in dB of mean square (both channels summed to mono), of each
// frame of frameSeconds in the band between lowHz and highHz (two
// second-order filters at each edge). -200 for a silent frame.
std::vector<double> bandLevels(const Stereo& s, int rate, double lowHz, double highHz, double frameSeconds);

// Short-term loudness (3 s windows every second), in LUFS.
std::vector<double> shortTermLoudness(const Stereo& s, int rate);

// The Pearson correlation of the left and right channels over the whole sound
// (+1 mono, 0 unrelated, -1 opposite); 1 for a silent channel.
double correlation(const Stereo& s);

// Both channels replaced by their mean, (L + R) / 2, as a mono speaker plays it.
Stereo summedToMono(const Stereo& s);

// How many LU the integrated loudness falls when the sound is summed to mono.
double monoLossLu(const Stereo& s, int rate);

// The same in one band (two second-order filters at each edge), as power in dB.
double bandMonoLossDb(const Stereo& s, int rate, double lowHz, double highHz);

// A lossy encoding against what it encodes, in the band lowHz..highHz of a
// spectrogram (2048-point frames): the share of the cells where the
// reference has content (within contentDb of its frame's loudest cell in the
// band) that the encoding leaves more than holeDb under it, holes a listener
// hears as a hollow, watery sound.
double spectralHoleShare(const Stereo& coded, const Stereo& reference, int rate, double lowHz, double highHz,
                         double holeDb = 20, double contentDb = 50);
// The power of the band in the encoding against the reference, in dB.
double bandDifferenceDb(const Stereo& coded, const Stereo& reference, int rate, double lowHz, double highHz);

// The median of a set of figures (0 for none).
double median(std::vector<double> v);

}  // namespace audiocheck
