/*
 * Supplies repeatable randomness in two forms: a sequential generator whose results depend on call
 * order, and noise that depends only on position and seed. valueNoise blends hashed values at the
 * four corners of a lattice cell, and fractalNoise sums several such layers.
 */
#include "noise.h"

#include <cmath>

namespace datagen {

std::uint64_t Random::next() {
    // SplitMix64.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// 24 bits fit a float exactly, so the result cannot round up to 1.
float Random::uniform() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }

int Random::below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

std::uint32_t hash2(int x, int y, std::uint32_t seed) {
    std::uint32_t h =
        seed * 0x27d4eb2du ^ static_cast<std::uint32_t>(x) * 0x85ebca6bu ^ static_cast<std::uint32_t>(y) * 0xc2b2ae35u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}

namespace {

float lattice(int x, int y, std::uint32_t seed, int periodX) {
    // The second modulo handles negative x: with period 4, -1 becomes 3.
    if (periodX > 0) x = ((x % periodX) + periodX) % periodX;
    return static_cast<float>(hash2(x, y, seed) & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// The slope is zero at 0 and 1, so neighbouring cells join without a crease.
float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

}  // namespace

float valueNoise(float x, float y, std::uint32_t seed, int periodX) {
    // Floor, not truncation, puts -0.5 in cell -1.
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    float fx = fade(x - static_cast<float>(xi)), fy = fade(y - static_cast<float>(yi));
    float a = lattice(xi, yi, seed, periodX), b = lattice(xi + 1, yi, seed, periodX);
    float c = lattice(xi, yi + 1, seed, periodX), d = lattice(xi + 1, yi + 1, seed, periodX);
    float top = a + (b - a) * fx, bottom = c + (d - c) * fx;
    return top + (bottom - top) * fy;
}

float fractalNoise(float x, float y, int octaves, std::uint32_t seed, int periodX) {
    float sum = 0, weight = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += valueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 101u, periodX) * weight;
        total += weight;
        weight *= 0.5f;
        x *= 2;
        y *= 2;
        // The period doubles along with x, so every layer still repeats over the same original
        // width.
        if (periodX > 0) periodX *= 2;
    }
    // Dividing by the summed weights keeps the result in 0..1; octaves must be at least 1.
    return sum / total;
}

}  // namespace datagen
