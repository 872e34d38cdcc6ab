#pragma once
#include <cstdint>

// The game's pseudo-random generator: 15-bit values 0..32767, like the C
// standard's reference rand(), so n * r / 32768 never overflows an int.
void seedRandom(uint32_t seed);
int nextRandom();

// n * r / 32768 with r the next generator value: 0..n-1 for n > 0, 0 for n = 0.
int Random(int n);
