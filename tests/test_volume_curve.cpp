#include <gtest/gtest.h>

#include <cmath>

#include "config/volume_curve.h"

namespace {

// Every step of 10 is the same change of loudness, 40/9 dB, from 100 (as
// made) down to 10 (-40 dB); 0 is silence.
TEST(VolumeCurve, EveryStepIsTheSameChangeInLoudness) {
    EXPECT_FLOAT_EQ(volumeLevel(100), 1.0f);
    EXPECT_NEAR(volumeDb(10), -40.0, 1e-9);
    EXPECT_EQ(volumeLevel(0), 0.0f);
    for (int v = 20; v <= 100; v += kVolumeStep) {
        EXPECT_NEAR(volumeDb(v) - volumeDb(v - kVolumeStep), 40.0 / 9, 1e-9) << v;
        EXPECT_NEAR(20 * std::log10(volumeLevel(v) / volumeLevel(v - kVolumeStep)), 40.0 / 9, 1e-4) << v;
    }
}

struct CurveCase {
    int percent;
    double db;
};

TEST(VolumeCurve, BetweenTheStepsAndOutsideTheRange) {
    const CurveCase cases[] = {{95, -40.0 / 18}, {55, -20.0}, {5, -40.0 - 20 * std::log10(2.0)}, {150, 0.0}};
    for (const CurveCase& c : cases) EXPECT_NEAR(volumeDb(c.percent), c.db, 1e-9) << c.percent;
    EXPECT_EQ(volumeLevel(-5), 0.0f);
    // Quieter all the way down, never a jump up.
    for (int v = 1; v <= 100; ++v) EXPECT_GT(volumeLevel(v), volumeLevel(v - 1)) << v;
}

}  // namespace
