// Small vector and box types shared by the painting code.
#pragma once

#include <algorithm>
#include <cmath>

namespace datagen {

struct Vec2 {
    float x = 0, y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
inline float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float length(Vec2 a) { return std::sqrt(dot(a, a)); }

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 normalize(Vec3 v) {
    float len = std::sqrt(dot(v, v));
    // A zero vector has no direction, so it becomes the unit z vector instead of dividing by zero.
    return len > 0 ? Vec3{v.x / len, v.y / len, v.z / len} : Vec3{0, 0, 1};
}

// Axis-aligned bounds in drawing units.
struct Box {
    // A default box is the point at the origin, not an empty box: uniting with it pulls the origin
    // into the result.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

inline Box unite(Box a, Box b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
inline Box grow(Box a, float r) { return {a.x0 - r, a.y0 - r, a.x1 + r, a.y1 + r}; }

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// t is not clamped, so values outside 0..1 extrapolate.
inline float mix(float a, float b, float t) { return a + (b - a) * t; }
inline float smoothstep(float e0, float e1, float x) {
    // The edges must differ. With edges 0 and 10, x = 2.5 gives t = 0.25 and a result of 0.15625;
    // swapped edges give a falling ramp.
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

}  // namespace datagen
