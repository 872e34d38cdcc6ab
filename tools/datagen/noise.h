// Deterministic random numbers and value noise; nothing here depends on the platform's
// random engines, so every run paints and composes the same.
#pragma once

#include <cstdint>

namespace datagen {

class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // Uniform in [0, 1).
    float uniform();
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
    // Uniform integer in [0, n).
    int below(int n);
    bool chance(float p) { return uniform() < p; }

private:
    std::uint64_t state_;
};

std::uint32_t hash2(int x, int y, std::uint32_t seed);

// Smooth value noise in 0..1; the lattice repeats every `periodX` cells horizontally
// (0 means never).
float valueNoise(float x, float y, std::uint32_t seed, int periodX = 0);

// Sum of `octaves` noise layers, each twice the frequency of the last, normalised to 0..1.
float fractalNoise(float x, float y, int octaves, std::uint32_t seed, int periodX = 0);

}  // namespace datagen
