// Shapes as signed distance functions: negative inside, positive outside, in drawing units.
#pragma once

#include <functional>
#include <vector>

#include "geometry.h"

namespace datagen {

struct Shape {
    std::function<float(Vec2)> distance;
    Box bounds;

    float operator()(Vec2 p) const { return distance(p); }
};

Shape circle(Vec2 centre, float radius);
Shape ellipse(Vec2 centre, Vec2 radii);
Shape roundedBox(Vec2 centre, Vec2 halfSize, float cornerRadius);
// Box given by its corners, optional rounding.
Shape rect(float x0, float y0, float x1, float y1, float cornerRadius = 0);
Shape polygon(std::vector<Vec2> points);
Shape capsule(Vec2 a, Vec2 b, float radius);
// A ring between two radii.
Shape ring(Vec2 centre, float inner, float outer);

Shape unite(const Shape& a, const Shape& b);
Shape unite(std::initializer_list<Shape> shapes);
Shape subtract(const Shape& a, const Shape& b);
Shape intersect(const Shape& a, const Shape& b);
Shape grown(const Shape& a, float radius);
// Smooth blend of two shapes, `k` the width of the fillet.
Shape smoothUnite(const Shape& a, const Shape& b, float k);
Shape rotated(const Shape& a, Vec2 pivot, float radians);
Shape translated(const Shape& a, Vec2 offset);
// The shape together with its mirror image about the horizontal line y = axis.
Shape mirroredY(const Shape& a, float axis);
// Polygon mirrored about y = axis (points given for the upper half, left to right).
Shape symmetricPolygon(const std::vector<Vec2>& upperHalf, float axis);

}  // namespace datagen
