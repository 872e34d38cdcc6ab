/*
 * Rasterises shapes, which are signed distance functions in drawing units with negative values
 * inside, onto a canvas. The painting methods all reach one loop, cover, which walks the pixels of
 * a shape's bounds and hands each touched pixel's position, distance and coverage to a callback
 * that picks the colour and blends it. Each call paints over what the canvas already holds, so
 * call order is stacking order. Clipped painting and engraving multiply by the alpha already
 * there, so the base has to be painted first.
 */
#include "painter.h"

#include <algorithm>
#include <cmath>

namespace datagen {

namespace {

// Points from the surface towards the light. Canvas y grows downwards, so negative x and y mean
// upper left, and positive z faces the viewer.
const Vec3 kLight = normalize({-0.5f, -0.8f, 0.65f});
const Vec3 kRimDirection = normalize({0.6f, 0.75f, 0.0f});
// The viewer looks along z, so adding 1 to z sums the light and view directions; the highlight
// peaks where a normal matches this.
const Vec3 kHalfway = normalize({kLight.x, kLight.y, kLight.z + 1});

}  // namespace

Material metal(Color top, Color bottom, float bevel) {
    Material m;
    m.top = top;
    m.bottom = bottom;
    m.bevel = bevel;
    return m;
}

Material glossy(Color top, Color bottom, float bevel) {
    Material m = metal(top, bottom, bevel);
    m.specular = 0.85f;
    m.gloss = 40;
    m.ambient = 0.5f;
    return m;
}

Painter::Painter(Canvas& canvas, float scale, Vec2 offset) : canvas_(canvas), scale_(scale), offset_(offset) {}

Vec2 Painter::toDrawing(int x, int y) const {
    // The added 0.5 samples the pixel's centre. With scale 2 and offset 10, pixel 13 maps to (13.5
    // - 10) / 2 = 1.75.
    return {(static_cast<float>(x) + 0.5f - offset_.x) / scale_, (static_cast<float>(y) + 0.5f - offset_.y) / scale_};
}

template <class PerPixel>
void Painter::cover(const Shape& shape, float margin, PerPixel perPixel) {
    const Box& b = shape.bounds;
    // The margin is added after scaling, so it is in pixels. Clamping to the canvas leaves an
    // empty range, and no callbacks, for a shape that lies wholly outside.
    int x0 = std::max(0, static_cast<int>(std::floor(b.x0 * scale_ + offset_.x - margin)));
    int y0 = std::max(0, static_cast<int>(std::floor(b.y0 * scale_ + offset_.y - margin)));
    int x1 = std::min(canvas_.width() - 1, static_cast<int>(std::ceil(b.x1 * scale_ + offset_.x + margin)));
    int y1 = std::min(canvas_.height() - 1, static_cast<int>(std::ceil(b.y1 * scale_ + offset_.y + margin)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            Vec2 p = toDrawing(x, y);
            float d = shape(p) * scale_;  // pixels
            // Turns distance into a one-pixel soft edge: -0.5 or less is full coverage, 0 is half,
            // 0.5 or more is none and is skipped.
            float coverage = clamp01(0.5f - d);
            if (coverage > 0) perPixel(x, y, p, d, coverage);
        }
    }
}

void Painter::part(const Shape& shape, const Material& material, float outline, Color ink) {
    // Dividing by the scale keeps the outline the same number of pixels wide at every scale. It
    // goes first so that the surface hides all but its rim.
    if (outline > 0) flat(grown(shape, outline / scale_), ink);
    shade(shape, material);
}

void Painter::shade(const Shape& shape, const Material& m, bool clip) {
    const float top = shape.bounds.y0, height = std::max(shape.bounds.y1 - shape.bounds.y0, 1e-3f);
    // Half a pixel in drawing units, so the differences below span one pixel at any scale.
    const float eps = 0.5f / scale_;
    cover(shape, 1, [&](int x, int y, Vec2 p, float d, float coverage) {
        // Outward direction of the outline from the distance field.
        float gx = shape(Vec2{p.x + eps, p.y}) - shape(Vec2{p.x - eps, p.y});
        float gy = shape(Vec2{p.x, p.y + eps}) - shape(Vec2{p.x, p.y - eps});
        float glen = std::sqrt(gx * gx + gy * gy);
        // At a spot such as a circle's centre the differences cancel out; skipping the division
        // there leaves the normal facing the viewer.
        if (glen > 1e-6f) {
            gx /= glen;
            gy /= glen;
        }
        // Circular profile across the bevel: steep at the edge, flat inside.
        float t = std::clamp(-d, 0.0f, m.bevel);
        // With a bevel of 4, a depth of 2 gives rise 3.46 and slope 0.58, and a depth of 4 gives
        // slope 0. At the very edge rise is held at 0.01, and the cap of 3 limits the tilt.
        float rise = std::sqrt(std::max(m.bevel * m.bevel - (m.bevel - t) * (m.bevel - t), 1e-4f));
        float slope = std::min((m.bevel - t) / rise, 3.0f);
        Vec3 n = normalize({gx * slope, gy * slope, 1});

        Color base = mix(m.top, m.bottom, clamp01((p.y - top) / height));
        float diffuse = std::max(0.0f, dot(n, kLight));
        float shine = std::pow(std::max(0.0f, dot(n, kHalfway)), m.gloss) * m.specular;
        float rim = std::max(0.0f, dot(n, kRimDirection));
        Color c = base * (m.ambient + m.diffuse * diffuse) + Color{shine, shine, shine} + m.rim * (rim * rim * 0.6f);
        float alpha = coverage;
        if (clip) alpha *= canvas_.at(x, y).a;
        canvas_.blend(x, y, c, alpha);
    });
}

void Painter::flat(const Shape& shape, Color color, float alpha, bool clip) {
    cover(shape, 1, [&](int x, int y, Vec2, float, float coverage) {
        float a = coverage * alpha;
        if (clip) a *= canvas_.at(x, y).a;
        canvas_.blend(x, y, color, a);
    });
}

void Painter::gradient(const Shape& shape, Color a, Vec2 pa, Color b, Vec2 pb, float alpha, bool clip) {
    Vec2 axis = pb - pa;
    // The floor avoids dividing by zero when both points coincide; the whole shape then takes
    // colour a.
    float len2 = std::max(dot(axis, axis), 1e-6f);
    cover(shape, 1, [&](int x, int y, Vec2 p, float, float coverage) {
        float t = clamp01(dot(p - pa, axis) / len2);
        float al = coverage * alpha;
        if (clip) al *= canvas_.at(x, y).a;
        canvas_.blend(x, y, mix(a, b, t), al);
    });
}

void Painter::radial(Vec2 centre, float radius, Color inner, Color outer, float alpha, bool clip) {
    cover(circle(centre, radius), 1, [&](int x, int y, Vec2 p, float, float coverage) {
        float t = clamp01(length(p - centre) / radius);
        // Opacity falls with the square of the distance: 0.75 of alpha at half the radius, 0 at
        // the rim.
        float al = coverage * alpha * (1 - t * t);
        if (clip) al *= canvas_.at(x, y).a;
        canvas_.blend(x, y, mix(inner, outer, t), al);
    });
}

void Painter::light(Vec2 centre, float radius, Color color, float strength) {
    // Coverage is ignored because the falloff itself reaches zero at the radius; half way out a
    // quarter of the strength is left.
    cover(circle(centre, radius), 0, [&](int x, int y, Vec2 p, float, float) {
        float t = clamp01(length(p - centre) / radius);
        float falloff = (1 - t) * (1 - t);
        canvas_.addLight(x, y, color, strength * falloff);
    });
}

void Painter::engrave(const Shape& shape, float alpha) {
    const float px = 1 / scale_;
    // Shifted 0.9 pixel down and right, the side of the groove that faces the light.
    Shape lip = translated(shape, {0.9f * px, 0.9f * px});
    cover(grown(lip, px), 1, [&](int x, int y, Vec2 p, float, float) {
        float d = std::abs(lip(p) * scale_);
        canvas_.blend(x, y, Color{1, 1, 1}, clamp01(1 - d) * alpha * 0.35f * canvas_.at(x, y).a);
    });
    // The ink goes on after the lip so that it stays dark where the two overlap. Growing the shape
    // by a pixel makes the loop visit the outer half of the line, which fades out 1.1 pixels from
    // the outline.
    cover(grown(shape, px), 1, [&](int x, int y, Vec2 p, float, float) {
        float d = std::abs(shape(p) * scale_);
        canvas_.blend(x, y, kInk, clamp01(1.1f - d) * alpha * canvas_.at(x, y).a);
    });
}

void Painter::lamp(Vec2 c, float r, Color color) {
    flat(circle(c, r + 1.2f / scale_), kInk);
    flat(circle(c, r), color * 0.8f);
    // This layer fades to nothing at the rim, so the dimmer body beneath shows there as a darker
    // edge.
    radial(c, r, mix(color, Color{1, 1, 1}, 0.85f), color, 1);
    flat(circle({c.x - r * 0.3f, c.y - r * 0.3f}, r * 0.3f), Color{1, 1, 1}, 0.8f);
}

}  // namespace datagen
