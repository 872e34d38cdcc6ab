#pragma once
#include <cstdint>

// The game's pseudo-random generator: 15-bit values 0..32767, like the C
// standard's reference rand(), so n * r / 32768 never overflows an int.
class RandomGenerator {
public:
    RandomGenerator() = default;
    // One generator per game: a copy would repeat its draws.
    RandomGenerator(const RandomGenerator&) = delete;
    RandomGenerator& operator=(const RandomGenerator&) = delete;

    void seed(uint32_t seed) { state_ = seed; }
    // The whole state: seeding with it continues the same sequence.
    uint32_t state() const { return state_; }
    int next() {
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<int>((state_ / 65536u) % 32768u);
    }

private:
    uint32_t state_ = 1;
};

// The installed platform's generator (platform.h).
void seedRandom(uint32_t seed);
uint32_t randomState();
int nextRandom();

// n * r / 32768 with r the next generator value: 0..n-1 for n > 0, 0 for n = 0.
int Random(int n);
