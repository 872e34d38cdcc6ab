#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

#include "loudness.h"

namespace {

using audiocheck::Stereo;

// BS.1770-4 publishes its filter for 48 kHz: the meter's design for any rate
// must give exactly that there.
TEST(KWeighting, At48kHzIsTheStandardsFilter) {
    const auto k = audiocheck::kWeighting(48000);
    const double shelf[5] = {1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241,
                             0.73248077421585};
    const double pass[5] = {1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621};
    const double got[2][5] = {{k[0].b0, k[0].b1, k[0].b2, k[0].a1, k[0].a2},
                              {k[1].b0, k[1].b1, k[1].b2, k[1].a1, k[1].a2}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(got[0][i], shelf[i], 1e-9) << "shelf " << i;
        EXPECT_NEAR(got[1][i], pass[i], 1e-9) << "high-pass " << i;
    }
}

Stereo sine(int rate, double seconds, double hz, double left, double right) {
    Stereo s(static_cast<size_t>(rate * seconds) * 2);
    for (size_t f = 0; f < s.size() / 2; ++f) {
        const double v = std::sin(2 * std::numbers::pi * hz * static_cast<double>(f) / rate);
        s[f * 2] = static_cast<float>(left * v);
        s[f * 2 + 1] = static_cast<float>(right * v);
    }
    return s;
}

// The standard's own check: a full-scale 997 Hz tone in one channel reads
// -3.01 LKFS, at the rate the game mixes at as at 48 kHz.
TEST(KWeighting, AFullScaleToneInOneChannelReadsMinus3Point01) {
    for (int rate : {44100, 48000}) {
        EXPECT_NEAR(audiocheck::integratedLoudness(sine(rate, 5, 997, 1, 0), rate), -3.01, 0.02) << rate;
    }
}

struct MonoCase {
    const char* name;
    double left, right;  // each channel's share of a common tone
    bool independentNoise;
    double correlation, monoLossLu;
};

// What summing to mono does: nothing to one sound in both channels, half the
// power (3 dB) to two unrelated ones, everything to a sound against itself.
TEST(MonoSum, CorrelationAndLossFollowHowTheChannelsRelate) {
    const MonoCase cases[] = {
        {"the same in both", 0.5, 0.5, false, 1.0, 0.0},
        {"one side softer", 0.5, 0.25, false, 1.0, 0.46},
        {"unrelated noise", 0, 0, true, 0.0, 3.01},
    };
    const int rate = 44100;
    for (const MonoCase& c : cases) {
        Stereo s = sine(rate, 4, 440, c.left, c.right);
        if (c.independentNoise) {
            std::mt19937 random(7);
            std::normal_distribution<float> noise(0, 0.1f);
            for (float& v : s) v = noise(random);
        }
        EXPECT_NEAR(audiocheck::correlation(s), c.correlation, 0.02) << c.name;
        EXPECT_NEAR(audiocheck::monoLossLu(s, rate), c.monoLossLu, 0.05) << c.name;
    }
    Stereo opposite = sine(rate, 4, 440, 0.5, -0.5);
    EXPECT_NEAR(audiocheck::correlation(opposite), -1, 1e-6);
    EXPECT_GT(audiocheck::monoLossLu(opposite, rate), 40);
    // The band's loss looks only at the band: a low tone against itself is not the lead's loss.
    Stereo mixed = sine(rate, 4, 1000, 0.5, 0.5);
    const Stereo low = sine(rate, 4, 60, 0.5, -0.5);
    for (size_t i = 0; i < mixed.size(); ++i) mixed[i] += low[i];
    EXPECT_NEAR(audiocheck::bandMonoLossDb(mixed, rate, 200, 5000), 0, 0.2);
}

}  // namespace
