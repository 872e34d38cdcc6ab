/*
 * Turns a volume setting into decibels by one of two curves, and those decibels into a linear
 * level.
 */
#include "config/volume_curve.h"

#include <algorithm>
#include <cmath>
#include <limits>

double volumeDb(int percent) {
    percent = std::clamp(percent, 0, 100);
    if (percent == 0) return -std::numeric_limits<double>::infinity();
    // 50 gives -40 * 50 / 90, about -22.2 dB.
    if (percent >= kVolumeStep) return kQuietestDb * (100 - percent) / (100 - kVolumeStep);
    // 5 gives -40 + 20 * log10(0.5), about -46 dB, half the level of 10; both curves meet at -40
    // dB.
    return kQuietestDb + 20.0 * std::log10(static_cast<double>(percent) / kVolumeStep);
}

float volumeLevel(int percent) {
    if (std::clamp(percent, 0, 100) == 0) return 0.0f;
    return static_cast<float>(std::pow(10.0, volumeDb(percent) / 20.0));
}
