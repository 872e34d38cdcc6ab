// Linear-ish RGB colours in 0..1 used while painting.
#pragma once

#include <cstdint>

#include "geometry.h"

namespace datagen {

struct Color {
    float r = 0, g = 0, b = 0;
};

// Sums are not clamped, so channels may exceed 1 until conversion to bytes.
inline Color operator+(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Color operator*(Color a, float s) { return {a.r * s, a.g * s, a.b * s}; }
inline Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
// The inner calls take floats, so they resolve to a scalar overload rather than recursing.
inline Color mix(Color a, Color b, float t) { return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t)}; }

// 0xRRGGBB literal to colour.
constexpr Color rgb(std::uint32_t hex) {
    // Bits above the low 24 are ignored; 0xFF8000 gives 1, about 0.502, and 0.
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
            static_cast<float>(hex & 0xFF) / 255.0f};
}

}  // namespace datagen
