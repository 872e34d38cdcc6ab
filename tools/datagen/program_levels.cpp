#include "program_levels.h"

#include <algorithm>
#include <cmath>

namespace datagen {

namespace {

struct Measured {
    int program;
    float lufs;  // a steady line of quarter notes at velocity 100, CC7 100
};

// Measured through FluidR3_GM, the SoundFont the game looks for first; in the
// melody's register (C4 to C5) and, for the bass programs, two octaves down.
constexpr Measured kMelodyRegister[] = {
    {0, -28.9},  {4, -20.9},  {9, -26.1},  {11, -30.2},  {19, -24.2}, {25, -27.6}, {27, -21.3}, {29, -21.3},
    {30, -18.9}, {33, -24.9}, {34, -25.6}, {38, -25.0},  {39, -20.0}, {45, -26.9}, {48, -25.9}, {49, -23.3},
    {50, -11.3}, {52, -25.8}, {56, -26.1}, {57, -20.4},  {60, -22.2}, {61, -24.0}, {62, -14.9}, {65, -22.4},
    {73, -24.1}, {77, -21.1}, {80, -12.2}, {81, -9.3},   {85, -16.4}, {86, -15.2}, {89, -27.4}, {90, -18.8},
    {91, -18.1}, {94, -13.8}, {98, -18.1}, {107, -28.5},
};
constexpr Measured kBassRegister[] = {
    {33, -24.9}, {34, -25.9}, {38, -24.0}, {39, -19.4}, {43, -28.1}, {57, -27.6},
};

// The level every program is brought to.
constexpr float kReferenceLufs = -22.0f;

}  // namespace

float programTrimDb(int program, bool bassRegister) {
    if (bassRegister)
        for (const Measured& m : kBassRegister)
            if (m.program == program) return kReferenceLufs - m.lufs;
    for (const Measured& m : kMelodyRegister)
        if (m.program == program) return kReferenceLufs - m.lufs;
    return 0;
}

PartLevel partLevel(float db) {
    // FluidSynth and most General MIDI players follow the squared (40 log10)
    // curve for both channel volume and velocity.
    if (db <= 0) return {std::clamp(static_cast<int>(std::lround(127 * std::pow(10.0f, db / 40))), 1, 127), 1.0f};
    return {127, std::pow(10.0f, db / 40)};
}

}  // namespace datagen
