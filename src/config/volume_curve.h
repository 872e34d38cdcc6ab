#pragma once

// The settings keep volumes as 0 to 100; what a player hears of them. A step
// of 10 is the same change in loudness everywhere: 100 is the sound as made,
// every 10 below it is 40/9 (about 4.4) dB quieter, 10 is -40 dB and 0 is
// off. Values between steps lie on the same line in dB; below 10 the level
// falls straight to silence.
constexpr int kVolumeStep = 10;
constexpr double kQuietestDb = -40.0;

// The level, 0 (silent) to 1 (as made), of a volume of 0 to 100.
float volumeLevel(int percent);
// Its loudness in dB; a very large negative number for 0.
double volumeDb(int percent);
