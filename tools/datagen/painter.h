// Paints shapes onto a canvas with antialiased edges, outlines and simple lighting.
// Drawing units map to pixels through a scale and an offset, so one drawing can be
// painted at sprite size and again, larger, as a portrait.
#pragma once

#include "canvas.h"
#include "shapes.h"

namespace datagen {

// The dark ink every sprite is outlined with.
constexpr Color kInk = rgb(0x0d0b1c);

// A lit surface: a vertical gradient, rounded edges of `bevel` pixels and a light from the
// upper left, with a cool rim light from the lower right.
struct Material {
    Color top;
    Color bottom;
    float bevel = 4;
    float ambient = 0.42f;
    float diffuse = 0.75f;
    float specular = 0.45f;
    float gloss = 22;
    Color rim = rgb(0x3a4a8a);
};

Material metal(Color top, Color bottom, float bevel = 4);
Material glossy(Color top, Color bottom, float bevel = 8);

class Painter {
public:
    explicit Painter(Canvas& canvas, float scale = 1, Vec2 offset = {0, 0});

    // Outline in ink, then the lit surface on top.
    void part(const Shape& shape, const Material& material, float outline = 1.6f, Color ink = kInk);
    void shade(const Shape& shape, const Material& material, bool clip = false);
    void flat(const Shape& shape, Color color, float alpha = 1, bool clip = false);
    // Linear gradient from colour a at point pa to colour b at point pb.
    void gradient(const Shape& shape, Color a, Vec2 pa, Color b, Vec2 pb, float alpha = 1, bool clip = false);
    // Radial gradient from `inner` at the centre to `outer` at `radius`, fading out there.
    void radial(Vec2 centre, float radius, Color inner, Color outer, float alpha = 1, bool clip = false);
    // Adds light that falls off from the centre; only lights what is already painted.
    void light(Vec2 centre, float radius, Color color, float strength);
    // A recessed line along the shape's outline: dark groove with a lit lower lip.
    void engrave(const Shape& shape, float alpha = 0.6f);
    // A glowing lamp: ink ring, coloured body, hot white centre.
    void lamp(Vec2 centre, float radius, Color color);

    float scale() const { return scale_; }

private:
    Canvas& canvas_;
    float scale_;
    Vec2 offset_;

    Vec2 toDrawing(int x, int y) const;
    template <class PerPixel>
    void cover(const Shape& shape, float margin, PerPixel perPixel);
};

}  // namespace datagen
