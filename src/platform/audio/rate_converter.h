#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// A band-limited change of sample rate for interleaved stereo frames: a
// Kaiser-windowed sinc, one set of taps for each of the phases an output
// frame can fall on between two input frames (a polyphase filter). Output
// frame n lies at input frame n * step() / phases(); its taps start at input
// frame floor(n * step() / phases()) - halfWidth() + 1.
class RateConverter {
public:
    // How sharp the filter is: the zero crossings of the sinc on either side
    // (at the lower of the two rates) and the Kaiser window's beta.
    struct Sharpness {
        int zeroCrossings;
        double beta;
        // The filter's half-amplitude point, as a share of the lower rate's Nyquist frequency.
        double cutoff;
    };
    // For playing: 34 taps from 32 kHz, about 70 dB of images left out.
    static constexpr Sharpness kForPlaying{16, 7.0, 0.97};
    // For the build, where time is cheap: 140 taps from 44.1 kHz, about 90 dB.
    static constexpr Sharpness kForBuilding{48, 9.0, 0.95};

    // Nothing when either rate is outside 8 to 96 kHz or their ratio would
    // take more than kMostPhases sets of taps.
    static std::optional<RateConverter> make(int fromRate, int toRate, Sharpness sharpness);
    static constexpr int kLeastRate = 8000, kMostRate = 96000, kMostPhases = 1024;

    int phases() const { return phases_; }
    int step() const { return step_; }
    int halfWidth() const { return halfWidth_; }
    int taps() const { return 2 * halfWidth_; }

    // The output frame whose taps start at in (taps() stereo frames) and that
    // falls on phase, added times gain into out[0] and out[1].
    void addFrame(const float* in, int phase, float gain, float* out) const;

    // A whole sound: ceil(frames * phases() / step()) frames, the input taken
    // as silent before its start and after its end.
    std::vector<float> convert(const std::vector<float>& stereo) const;

private:
    RateConverter() = default;
    int phases_ = 1, step_ = 1, halfWidth_ = 1;
    std::vector<float> taps_;  // phases_ rows of taps()
};
