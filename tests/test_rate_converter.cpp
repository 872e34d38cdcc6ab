// The change of sample rate the page's music goes through (48 kHz Opus to the
// device's 44.1 kHz) and the build's own conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "platform/audio/rate_converter.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<float> tone(double hz, int rate, double seconds, double level = 0.5) {
    std::vector<float> s;
    const int frames = static_cast<int>(seconds * rate);
    for (int f = 0; f < frames; ++f) {
        const auto v = static_cast<float>(level * std::sin(2 * kPi * hz * f / rate));
        s.push_back(v);
        s.push_back(-v);  // the channels kept apart
    }
    return s;
}

// Frames near the ends see the silence the sound is padded with: left out.
constexpr int kEdge = 400;

struct Case {
    int from, to;
    double hz;
    RateConverter::Sharpness sharpness;
};

class RateConverterCase : public testing::TestWithParam<Case> {};

// A tone the lower rate can hold comes out as the same tone at the new rate:
// its level, its time and its images between the two rates' bands left out.
TEST_P(RateConverterCase, KeepsAToneTheLowerRateHolds) {
    const Case c = GetParam();
    const std::optional<RateConverter> converter = RateConverter::make(c.from, c.to, c.sharpness);
    ASSERT_TRUE(converter);
    const std::vector<float> in = tone(c.hz, c.from, 0.25);
    const std::vector<float> out = converter->convert(in);
    const size_t inFrames = in.size() / 2;
    const size_t want = (inFrames * converter->phases() + converter->step() - 1) / converter->step();
    ASSERT_EQ(out.size() / 2, want);
    const std::vector<float> ideal = tone(c.hz, c.to, 0.25 + 0.01);
    double error = 0, level = 0;
    for (size_t f = kEdge; f + kEdge < out.size() / 2; ++f) {
        for (int ch = 0; ch < 2; ++ch) {
            const double d = out[f * 2 + ch] - ideal[f * 2 + ch];
            error += d * d;
            level += static_cast<double>(ideal[f * 2 + ch]) * ideal[f * 2 + ch];
        }
    }
    EXPECT_LT(10 * std::log10(error / level), -40) << c.from << " to " << c.to << " Hz at " << c.hz;
}

INSTANTIATE_TEST_SUITE_P(Table, RateConverterCase,
                         testing::Values(Case{48000, 44100, 1000, RateConverter::kForPlaying},
                                         Case{48000, 44100, 16000, RateConverter::kForPlaying},
                                         Case{32000, 44100, 12000, RateConverter::kForPlaying},
                                         Case{44100, 48000, 15000, RateConverter::kForBuilding},
                                         Case{44100, 32000, 12000, RateConverter::kForBuilding}));

TEST(RateConverter, LeavesOutWhatTheLowerRateCannotHold) {
    // 20 kHz would fold back to 12 kHz at 32 kHz.
    const std::optional<RateConverter> down = RateConverter::make(44100, 32000, RateConverter::kForBuilding);
    ASSERT_TRUE(down);
    const std::vector<float> out = down->convert(tone(20000, 44100, 0.25));
    double power = 0;
    for (size_t i = kEdge * 2; i + kEdge * 2 < out.size(); ++i) power += static_cast<double>(out[i]) * out[i];
    const double rms = std::sqrt(power / static_cast<double>(out.size() - kEdge * 4));
    EXPECT_LT(20 * std::log10(rms / (0.5 / std::sqrt(2.0))), -60);
}

TEST(RateConverter, RefusesRatesOutsideItsRangeAndRatiosOfTooManyPhases) {
    struct Pair {
        int from, to;
        bool made;
    };
    const Pair pairs[] = {{48000, 44100, true},  {22050, 44100, true}, {7999, 44100, false},
                          {44100, 96001, false}, {0, 44100, false},    {44099, 44100, false}};
    for (const Pair& p : pairs) {
        EXPECT_EQ(RateConverter::make(p.from, p.to, RateConverter::kForPlaying).has_value(), p.made)
            << p.from << " to " << p.to;
    }
}

}  // namespace
