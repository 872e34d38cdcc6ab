// The stage background: a wide strip of space with nebulae, stars and two worlds, painted
// as one seamless loop that the scroll can jump across without a visible seam.
#include "backgrounds.h"

#include <algorithm>
#include <cmath>

#include "noise.h"
#include "painter.h"
#include "pictures.h"

namespace datagen {

namespace {

// The window jumps back from column 1816 to 0, so the picture repeats from column 1824 on.
constexpr int kLoopWidth = 1824;

const Color kSkyTop = rgb(0x050414);
const Color kSkyMiddle = rgb(0x0c0a2a);
const Color kSkyBottom = rgb(0x180c34);

// Both halves reach kSkyMiddle at t = 0.55, so no edge shows where they meet.
Color skyGradient(float t) {
    return t < 0.55f ? mix(kSkyTop, kSkyMiddle, t / 0.55f) : mix(kSkyMiddle, kSkyBottom, (t - 0.55f) / 0.45f);
}

// Draws the stamp at x and, where the picture wraps, once more a period away.
template <class Stamp>
void wrapped(int periodX, float x, float radius, Stamp stamp) {
    // With a period of 1824, a stamp of radius 12 at x = 5 is drawn again at 1829, and its left
    // edge fills columns 1817 to 1823. The radius must cover all that the stamp paints, or the
    // picture is cut at the seam.
    stamp(x);
    if (periodX <= 0) return;
    if (x - radius < 0) stamp(x + static_cast<float>(periodX));
    if (x + radius > static_cast<float>(periodX)) stamp(x - static_cast<float>(periodX));
}

// Shades a sphere pixel by pixel: the offset from the centre, in radii, gives the surface normal,
// and its dot product with the sun gives the light. The noise is looked up by that offset and not
// by canvas column, so both copies at the seam carry the same pattern.
void paintPlanet(Canvas& canvas, Vec2 centre, float radius, Color light, Color dark, Color atmosphere,
                 std::uint32_t seed, int periodX) {
    const Vec3 sun = normalize({-0.7f, -0.45f, 0.55f});
    wrapped(periodX, centre.x, radius + 8, [&](float cx) {
        int x0 = std::max(0, static_cast<int>(cx - radius - 8)),
            x1 = std::min(canvas.width() - 1, static_cast<int>(cx + radius + 8));
        int y0 = std::max(0, static_cast<int>(centre.y - radius - 8)),
            y1 = std::min(canvas.height() - 1, static_cast<int>(centre.y + radius + 8));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                float dx = (static_cast<float>(x) + 0.5f - cx) / radius,
                      dy = (static_cast<float>(y) + 0.5f - centre.y) / radius;
                float d2 = dx * dx + dy * dy;
                float dist = std::sqrt(d2);
                // The halo fades to nothing 7 pixels outside the disc, within the 8 pixels of
                // margin in the box above. Past this branch dist is at most 1, which keeps the
                // square root below real.
                if (dist > 1) {
                    // Thin glow of atmosphere on the lit side.
                    float halo = std::max(0.0f, 1 - (dist - 1) * radius / 7);
                    float side = std::max(0.0f, -dx * 0.7f - dy * 0.45f) / dist;
                    canvas.blend(x, y, atmosphere, halo * halo * side * 0.7f);
                    continue;
                }
                Vec3 n{dx, dy, std::sqrt(1 - d2)};
                float lit = std::max(0.0f, dot(n, sun));
                // Bands that follow the latitude, broken up by noise.
                float band =
                    fractalNoise(dx * 2 + 10, dy * 7 + fractalNoise(dx * 3, dy * 3, 3, seed + 1) * 1.5f, 4, seed);
                Color surface = mix(dark, light, band);
                // n.z falls from 1 at the centre to 0 at the edge, so the cube keeps the rim
                // narrow: at dist 0.6 it is 0.2 cubed, or 0.008.
                float rim = std::pow(1 - n.z, 3.0f);
                Color c = surface * (0.08f + 1.0f * lit) + atmosphere * (rim * lit * 0.9f);
                // Softens the outline: coverage is 0.5 right on the edge and full from half a
                // pixel inside.
                canvas.blend(x, y, c, clamp01((1 - dist) * radius + 0.5f));
            }
        }
    });
}

// A tilted ring around a planet; `front` paints only the half that passes in front of it.
void paintPlanetRing(Canvas& canvas, Vec2 centre, float radius, bool front, int periodX) {
    const float tilt = -0.22f, c = std::cos(tilt), s = std::sin(tilt);
    const float inner = radius * 1.35f, outer = radius * 2.05f, squash = 0.26f;
    wrapped(periodX, centre.x, outer, [&](float cx) {
        int x0 = std::max(0, static_cast<int>(cx - outer)),
            x1 = std::min(canvas.width() - 1, static_cast<int>(cx + outer));
        int y0 = std::max(0, static_cast<int>(centre.y - outer)),
            y1 = std::min(canvas.height() - 1, static_cast<int>(centre.y + outer));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - centre.y;
                // Turns the pixel into the ring's own plane: rotate by the tilt, then stretch v by
                // 1 / 0.26 so that the ellipse becomes a circle and r can be tested against two
                // plain radii. Positive v lies below the centre and is the front half.
                float u = dx * c + dy * s, v = (-dx * s + dy * c) / squash;
                if ((v > 0) != front) continue;
                // Multiplying by squash undoes the stretch, so this measures true distance on the
                // canvas and leaves out what the planet's disc hides.
                if (!front && u * u + (v * squash) * (v * squash) < radius * radius) continue;
                float r = std::sqrt(u * u + v * v);
                if (r < inner || r > outer) continue;
                float t = (r - inner) / (outer - inner);
                float bands = 0.55f + 0.45f * std::sin(t * 38) * std::sin(t * 11 + 1);
                float gap = t > 0.62f && t < 0.68f ? 0.15f : 1.0f;
                float edge = std::min(r - inner, outer - r);
                Color col = mix(rgb(0xe0b890), rgb(0x8a6a9a), t) * (0.55f + 0.45f * (u < 0 ? 1.0f : 0.6f));
                canvas.blend(x, y, col, clamp01(edge) * bands * gap * 0.8f);
            }
        }
    });
}

}  // namespace

void paintNebulaSky(Canvas& canvas, int periodX, std::uint32_t seed, float brightness) {
    // Noise lattice of 228-pixel cells: 8 of them fit the loop exactly.
    const float cell = 228;
    // Counts whole cells, 1824 / 228 = 8. For the seam to close, periodX must be a multiple of
    // 456: the hue noise below runs at half scale and needs half the period, 4. Wisps and dust run
    // at 2 and 3 times the scale, so theirs are 16 and 24.
    const int period = periodX > 0 ? static_cast<int>(static_cast<float>(periodX) / cell) : 0;
    const Color violet = rgb(0x8a2a9a), teal = rgb(0x1a6a9a), rose = rgb(0xd04a7a);
    for (int y = 0; y < canvas.height(); ++y) {
        float ty = static_cast<float>(y) / static_cast<float>(canvas.height());
        for (int x = 0; x < canvas.width(); ++x) {
            float nx = static_cast<float>(x) / cell, ny = static_cast<float>(y) / cell;
            float wx = fractalNoise(nx, ny + 3.1f, 3, seed + 11, period) * 1.6f;
            float wy = fractalNoise(nx + 5.7f, ny, 3, seed + 23, period) * 1.6f;
            // Shifting the lookup by wx and wy bends the clouds into swirls. Both shifts repeat
            // with the same period, so the result still does.
            float cloud = fractalNoise(nx + wx, ny + wy, 5, seed, period);
            float hue = fractalNoise(nx * 0.5f, ny * 0.5f + 9, 2, seed + 41, period > 0 ? period / 2 : 0);
            float density = smoothstep(0.42f, 0.8f, cloud);
            float wisps = smoothstep(0.55f, 0.75f, fractalNoise(nx * 2 + wx, ny * 2, 4, seed + 57, period * 2));
            Color gas = mix(teal, violet, smoothstep(0.3f, 0.7f, hue));
            gas = mix(gas, rose, wisps * 0.5f);
            Color c =
                skyGradient(ty) + gas * (density * 0.42f * brightness) + gas * (wisps * density * 0.25f * brightness);
            // Dust lanes darken the thickest parts a little for depth.
            float dust = smoothstep(0.6f, 0.8f, fractalNoise(nx * 3 + 2, ny * 3 + wy, 3, seed + 77, period * 3));
            c = c * (1 - dust * 0.35f);
            canvas.blend(x, y, c, 1);
        }
    }
}

void paintStars(Canvas& canvas, int count, int periodX, std::uint64_t seed) {
    Painter p(canvas);
    Random rnd(seed);
    const float width = static_cast<float>(periodX > 0 ? periodX : canvas.width());
    for (int i = 0; i < count; ++i) {
        // The random values are drawn outside the lambdas, so a star that crosses the seam looks
        // the same in both copies.
        float x = rnd.range(0, width), y = rnd.range(0, static_cast<float>(canvas.height()));
        // The limits below make about 82% small dots, 15% glowing stars and 3% with a glint, or
        // some 1230, 225 and 45 of 1500.
        float kind = rnd.uniform();
        Color tint = mix(rgb(0xffffff), rnd.chance(0.5f) ? rgb(0x9ad0ff) : rgb(0xffd8a0), rnd.range(0, 0.7f));
        float brightness = rnd.range(0.35f, 1.0f);
        if (kind < 0.82f) {
            wrapped(periodX, x, 2, [&](float sx) { p.flat(circle({sx, y}, 0.6f), tint, brightness * 0.8f); });
        } else if (kind < 0.97f) {
            wrapped(periodX, x, 3, [&](float sx) {
                p.radial({sx, y}, 2.2f, tint, tint, brightness);
                p.flat(circle({sx, y}, 0.7f), Color{1, 1, 1}, brightness);
            });
        } else {
            // A bright star with a soft halo and a four-point glint.
            wrapped(periodX, x, 12, [&](float sx) {
                p.radial({sx, y}, 6, tint, tint * 0.5f, 0.45f);
                p.flat(capsule({sx - 9, y}, {sx + 9, y}, 0.5f), tint, 0.7f);
                p.flat(capsule({sx, y - 9}, {sx, y + 9}, 0.5f), tint, 0.7f);
                p.flat(circle({sx, y}, 1.4f), Color{1, 1, 1});
            });
        }
    }
}

void paintBackground(Canvas& canvas) {
    Canvas loop(kLoopWidth, canvas.height());
    paintNebulaSky(loop, kLoopWidth, 7, 1.0f);
    paintStars(loop, 1500, kLoopWidth, 99);

    // A ringed giant low in the sky and a small cratered moon far off.
    Vec2 giant{1180, 430};
    // The order gives the depth: far half of the ring, planet over it, near half across the
    // planet. The sky has to come before all of this, since it fills every pixel at full opacity.
    paintPlanetRing(loop, giant, 120, false, kLoopWidth);
    paintPlanet(loop, giant, 120, rgb(0xe8a070), rgb(0x6a2a4a), rgb(0xffa0c0), 5, kLoopWidth);
    paintPlanetRing(loop, giant, 120, true, kLoopWidth);
    paintPlanet(loop, {320, 92}, 30, rgb(0x9ab8d8), rgb(0x3a4a6a), rgb(0x8ad0ff), 9, kLoopWidth);

    // Column 1824 takes column 0 again and column 2000 takes 176, so the repeat is exact to the
    // pixel.
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) canvas.at(x, y) = loop.at(x % kLoopWidth, y);
}

}  // namespace datagen
