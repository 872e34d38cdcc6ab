/*
 * Builds shapes as a signed distance function, negative inside, paired with a box that encloses
 * it. Primitives compute the distance directly; the combining and moving functions wrap other
 * shapes and call them with the same or a shifted point. Operands are captured by value, so a
 * result outlives its arguments. The box matters as much as the function, because painting visits
 * only the pixels in and just around it.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace datagen {

Shape circle(Vec2 c, float r) {
    return {[c, r](Vec2 p) { return length(p - c) - r; }, {c.x - r, c.y - r, c.x + r, c.y + r}};
}

Shape ellipse(Vec2 c, Vec2 radii) {
    // Distance estimate good to well under a pixel near the outline, which is all the
    // antialiasing and bevels need.
    return {[c, radii](Vec2 p) {
                Vec2 q = p - c;
                float k0 = std::sqrt(q.x * q.x / (radii.x * radii.x) + q.y * q.y / (radii.y * radii.y));
                // The first root is 1 on the outline and this one scales the result to a length.
                // For radii 4 and 2 and a point 6 to the right, 1.5 * 0.5 / 0.375 = 2, the true
                // distance.
                float k1 = std::sqrt(q.x * q.x / (radii.x * radii.x * radii.x * radii.x) +
                                     q.y * q.y / (radii.y * radii.y * radii.y * radii.y));
                // At the centre both roots go to zero, so the depth there is given directly as the
                // smaller radius.
                if (k1 < 1e-6f) return -std::min(radii.x, radii.y);
                return k0 * (k0 - 1) / k1;
            },
            {c.x - radii.x, c.y - radii.y, c.x + radii.x, c.y + radii.y}};
}

Shape roundedBox(Vec2 c, Vec2 half, float r) {
    return {[c, half, r](Vec2 p) {
                // Measured from the centre of the corner's arc; both values are positive only in
                // the corner region. The radius should not exceed the smaller half size.
                float qx = std::abs(p.x - c.x) - half.x + r;
                float qy = std::abs(p.y - c.y) - half.y + r;
                float outside =
                    std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qy, 0.0f) * std::max(qy, 0.0f));
                // Inside, the first term is 0 and the second takes over. For half sizes 10 and 5
                // with radius 2, the centre gives -3 - 2 = -5, the distance to the nearest side.
                return outside + std::min(std::max(qx, qy), 0.0f) - r;
            },
            {c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y}};
}

Shape rect(float x0, float y0, float x1, float y1, float r) {
    return roundedBox({(x0 + x1) / 2, (y0 + y1) / 2}, {(x1 - x0) / 2, (y1 - y0) / 2}, r);
}

Shape polygon(std::vector<Vec2> v) {
    // Needs at least one vertex, since the box and the distance both start from the first.
    Box b{v[0].x, v[0].y, v[0].x, v[0].y};
    for (Vec2 q : v) b = unite(b, Box{q.x, q.y, q.x, q.y});
    return {[v](Vec2 p) {
                float d = dot(p - v[0], p - v[0]);
                float s = 1;
                // j trails i by one and starts at the last vertex, which closes the outline
                // without repeating a point.
                for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
                    Vec2 e = v[j] - v[i];
                    Vec2 w = p - v[i];
                    Vec2 proj = w - e * std::clamp(dot(w, e) / dot(e, e), 0.0f, 1.0f);
                    d = std::min(d, dot(proj, proj));
                    // Tests whether the edge crosses the point's row on one side of it. Counting
                    // one end of the edge but not the other makes a shared vertex count once; each
                    // crossing flips the sign, so an odd number means inside.
                    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
                    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
                }
                return s * std::sqrt(d);
            },
            b};
}

Shape capsule(Vec2 a, Vec2 b, float r) {
    Box box = grow(unite(Box{a.x, a.y, a.x, a.y}, Box{b.x, b.y, b.x, b.y}), r);
    return {[a, b, r](Vec2 p) {
                Vec2 pa = p - a, ba = b - a;
                // Clamping to the segment gives the round ends. The floor on the divisor lets both
                // ends coincide, which yields a circle.
                float h = std::clamp(dot(pa, ba) / std::max(dot(ba, ba), 1e-9f), 0.0f, 1.0f);
                return length(pa - ba * h) - r;
            },
            box};
}

Shape ring(Vec2 c, float inner, float outer) {
    // Inner 6 and outer 8 give a middle of 7 and a half width of 1, so radius 7 is -1 deep and
    // radius 8 lies on the edge.
    float mid = (inner + outer) / 2, half = (outer - inner) / 2;
    return {[c, mid, half](Vec2 p) { return std::abs(length(p - c) - mid) - half; },
            {c.x - outer, c.y - outer, c.x + outer, c.y + outer}};
}

Shape unite(const Shape& a, const Shape& b) {
    return {[a, b](Vec2 p) { return std::min(a(p), b(p)); }, unite(a.bounds, b.bounds)};
}

Shape unite(std::initializer_list<Shape> shapes) {
    std::vector<Shape> list(shapes);
    // The list must not be empty, because the box starts from its first shape.
    Box box = list.front().bounds;
    for (const Shape& s : list) box = unite(box, s.bounds);
    return {[list](Vec2 p) {
                float d = 1e9f;
                for (const Shape& s : list) d = std::min(d, s(p));
                return d;
            },
            box};
}

Shape subtract(const Shape& a, const Shape& b) {
    // Cutting away can't extend a shape, so the first one's box still encloses the result.
    return {[a, b](Vec2 p) { return std::max(a(p), -b(p)); }, a.bounds};
}

Shape intersect(const Shape& a, const Shape& b) {
    // Shapes whose boxes lie well apart give an inverted box, over which the painter's loop does
    // not run.
    Box box{std::max(a.bounds.x0, b.bounds.x0), std::max(a.bounds.y0, b.bounds.y0), std::min(a.bounds.x1, b.bounds.x1),
            std::min(a.bounds.y1, b.bounds.y1)};
    return {[a, b](Vec2 p) { return std::max(a(p), b(p)); }, box};
}

Shape grown(const Shape& a, float r) {
    // A negative r shrinks the shape; the box then stays as it was, which still encloses it.
    return {[a, r](Vec2 p) { return a(p) - r; }, grow(a.bounds, std::max(r, 0.0f))};
}

Shape smoothUnite(const Shape& a, const Shape& b, float k) {
    return {[a, b, k](Vec2 p) {
                float da = a(p), db = b(p);
                // Beyond a difference of k this is the plain minimum. Where both distances are
                // equal it drops by k / 4: with 1, 1 and k = 4 the result is 0, so the crease is
                // filled. k must not be zero.
                float h = std::clamp(0.5f + 0.5f * (db - da) / k, 0.0f, 1.0f);
                return mix(db, da, h) - k * h * (1 - h);
            },
            grow(unite(a.bounds, b.bounds), k)};
}

Shape rotated(const Shape& a, Vec2 pivot, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    // Bounds of the rotated box corners.
    Box in = a.bounds;
    Vec2 corners[4] = {{in.x0, in.y0}, {in.x1, in.y0}, {in.x0, in.y1}, {in.x1, in.y1}};
    // Starts inside out so that the first corner replaces it.
    Box out{1e9f, 1e9f, -1e9f, -1e9f};
    for (Vec2 q : corners) {
        Vec2 d = q - pivot;
        Vec2 r{pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c};
        out = unite(out, Box{r.x, r.y, r.x, r.y});
    }
    return {[a, pivot, c, s](Vec2 p) {
                Vec2 d = p - pivot;
                // Turns the point back by the same angle and asks the unrotated shape, while the
                // corners above turn forwards.
                return a(Vec2{pivot.x + d.x * c + d.y * s, pivot.y - d.x * s + d.y * c});
            },
            out};
}

Shape translated(const Shape& a, Vec2 o) {
    return {[a, o](Vec2 p) { return a(p - o); },
            {a.bounds.x0 + o.x, a.bounds.y0 + o.y, a.bounds.x1 + o.x, a.bounds.y1 + o.y}};
}

Shape mirroredY(const Shape& a, float axis) {
    // Reflection swaps top and bottom: with the axis at 10, a box from 2 to 5 becomes 15 to 18.
    Box m{a.bounds.x0, 2 * axis - a.bounds.y1, a.bounds.x1, 2 * axis - a.bounds.y0};
    return {[a, axis](Vec2 p) { return std::min(a(p), a(Vec2{p.x, 2 * axis - p.y})); }, unite(a.bounds, m)};
}

Shape symmetricPolygon(const std::vector<Vec2>& upper, float axis) {
    std::vector<Vec2> points(upper);
    // The mirrored points are added in reverse so that the outline runs on round the shape instead
    // of crossing itself.
    for (auto it = upper.rbegin(); it != upper.rend(); ++it) points.push_back({it->x, 2 * axis - it->y});
    return polygon(points);
}

}  // namespace datagen
