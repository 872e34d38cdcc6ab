// The player's ship, the shot every character fires, and the four explosion pictures.
#include <algorithm>
#include <cmath>
#include <vector>

#include "noise.h"
#include "painter.h"
#include "pictures.h"

namespace datagen {

namespace {

const Color kHullLight = rgb(0xf2f6ff);
const Color kHullMid = rgb(0xa9b8d8);
const Color kHullDark = rgb(0x56628e);
const Color kShipBlue = rgb(0x2f6fe0);
const Color kShipBlueDark = rgb(0x17307a);
const Color kShipRed = rgb(0xe8383e);
const Color kGlass = rgb(0x3fd8ff);
const Color kGlassDark = rgb(0x0b3f7a);
const Color kFlameHot = rgb(0xfff6c8);
const Color kFlame = rgb(0xff9a2a);

void drawFlame(Painter& p) {
    Shape outer = polygon({{0.5f, 39.5f}, {6, 35}, {14, 34}, {14, 45}, {6, 44}});
    p.flat(grown(outer, 1), rgb(0x7a2a10));
    p.gradient(outer, rgb(0xff5a1e), {0, 40}, kFlame, {12, 40});
    p.gradient(polygon({{4, 39.5f}, {9, 37}, {14, 37}, {14, 42}, {9, 42}}), kFlame, {4, 40}, kFlameHot, {12, 40});
}

}  // namespace

void paintShip(Canvas& canvas) {
    Painter p(canvas);
    drawShip(p);
}

void drawShip(Painter& p) {
    drawFlame(p);

    // Upper swept wing, behind the hull.
    Shape upperWing = polygon({{26, 29}, {52, 29}, {36, 9}, {24, 3}, {17, 5}, {20, 12}});
    p.part(upperWing, metal(kShipBlue, kShipBlueDark, 3));
    p.flat(polygon({{24, 5}, {29, 4}, {38, 14}, {33, 15}}), kShipRed, 0.9f, true);
    p.engrave(polygon({{28, 27}, {44, 27}, {33, 14}}), 0.5f);

    // Lower fin.
    Shape lowerFin = polygon({{28, 45}, {50, 45}, {38, 52}, {24, 52}});
    p.part(lowerFin, metal(kShipBlue, kShipBlueDark, 2.5f));

    // Engine block at the back and the rear gun under it.
    Shape nacelle = rect(12, 32, 34, 47, 4);
    p.part(capsule({8, 47}, {20, 47}, 2.0f), metal(kHullMid, kHullDark, 1.5f));
    p.part(nacelle, metal(kHullMid, kHullDark, 3));
    p.part(rect(9, 34, 15, 45, 2), metal(rgb(0x6a6f86), rgb(0x2a2d40), 2));

    // Hull with a pointed nose at the right.
    Shape hull = polygon({{14, 31}, {34, 25}, {62, 24}, {84, 30}, {99, 39}, {86, 44}, {58, 47}, {16, 47}, {12, 40}});
    p.part(hull, metal(kHullLight, kHullMid, 5));
    p.flat(polygon({{30, 40}, {86, 40}, {92, 42}, {84, 44}, {32, 44}}), kShipRed, 0.95f, true);
    p.engrave(polygon({{62, 26}, {66, 26}, {66, 38}, {62, 38}}), 0.35f);
    p.engrave(capsule({20, 36}, {28, 36}, 0.01f), 0.5f);

    // Front gun under the nose; shots leave from its muzzle.
    p.part(capsule({78, 45}, {96, 45}, 2.3f), metal(kHullMid, kHullDark, 1.5f));
    p.flat(circle({97, 45}, 1.3f), rgb(0x1a1a2a));

    // Canopy over the cockpit.
    Shape canopy = ellipse({46, 32}, {15, 6.5f});
    p.part(canopy, glossy(kGlass, kGlassDark, 5));
    p.flat(ellipse({42, 29.5f}, {7, 1.6f}), Color{1, 1, 1}, 0.75f, true);

    // Running lights.
    p.lamp({24, 40}, 1.8f, rgb(0x40f0ff));
    p.lamp({70, 33}, 1.4f, rgb(0xffd040));
}

void paintShot(Canvas& canvas) {
    Painter p(canvas);
    Vec2 c{6, 6};
    p.flat(circle(c, 5.9f), kInk);
    p.radial(c, 5.0f, rgb(0xfff4d0), rgb(0xff2a88), 1);
    p.flat(ring(c, 3.3f, 4.9f), rgb(0xff3a8c), 0.8f);
    p.flat(circle(c, 2.6f), rgb(0xfffbe8));
    p.flat(circle({5, 5}, 1.1f), Color{1, 1, 1});
}

namespace {

// Fire colours from hot to cold, t in 0..1.
Color fireRamp(float t) {
    const Color stops[] = {rgb(0xffffff), rgb(0xfff2a0), rgb(0xffb030), rgb(0xf05a1a), rgb(0xa01e18), rgb(0x3a1414)};
    t = clamp01(t) * 5;
    int i = std::min(static_cast<int>(t), 4);
    return mix(stops[i], stops[i + 1], t - static_cast<float>(i));
}

// One explosion picture is a cluster of round puffs, each lit from the upper left;
// `heat` runs from cold smoke (0) to white-hot fire (1).
struct Puff {
    Vec2 centre;
    float radius;
    float heat;
};

// Paints one puff; with `rimOnly` it paints just the dark outline around it, so a cluster
// gets one outline around its silhouette and none between its puffs.
void paintPuff(Canvas& canvas, const Puff& puff, float smoke, std::uint32_t seed, bool rimOnly) {
    const Vec3 light = normalize({-0.55f, -0.7f, 0.6f});
    int x0 = std::max(0, static_cast<int>(puff.centre.x - puff.radius - 2));
    int x1 = std::min(79, static_cast<int>(puff.centre.x + puff.radius + 2));
    int y0 = std::max(0, static_cast<int>(puff.centre.y - puff.radius - 2));
    int y1 = std::min(79, static_cast<int>(puff.centre.y + puff.radius + 2));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            float grain = fractalNoise(px / 6, py / 6, 3, seed);
            float r = puff.radius * (0.86f + 0.28f * grain);
            float dx = (px - puff.centre.x) / r, dy = (py - puff.centre.y) / r;
            float d2 = dx * dx + dy * dy;
            float inside = (1 - std::sqrt(d2)) * r;
            if (rimOnly) {
                canvas.blend(x, y, mix(rgb(0x3a1010), rgb(0x1c1a22), smoke), clamp01(inside + 2.0f));
                continue;
            }
            if (inside < -0.5f) continue;
            Vec3 n{dx, dy, std::sqrt(std::max(0.0f, 1 - d2))};
            float lit = std::max(0.0f, dot(n, light));
            float t = 1 - puff.heat * (0.55f + 0.45f * n.z) + (grain - 0.5f) * 0.3f;
            Color fire = fireRamp(t) * (0.8f + 0.35f * lit);
            Color grey = mix(rgb(0x2c2832), rgb(0x9a929a), lit * 0.9f + grain * 0.2f);
            Color c = mix(fire, grey, smoke);
            canvas.blend(x, y, c, clamp01(inside + 0.5f));
        }
    }
}

void paintCloud(Canvas& canvas, int puffs, float spread, float size, float heat, float smoke, std::uint64_t seed) {
    Random rnd(seed);
    std::vector<Puff> list;
    for (int i = 0; i < puffs; ++i) {
        // Golden-angle placement spreads the puffs evenly over a disc.
        float a = static_cast<float>(i) * 2.39996f + rnd.range(-0.3f, 0.3f);
        float d =
            spread * std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(puffs)) * rnd.range(0.85f, 1.1f);
        float radius = size * rnd.range(0.7f, 1.1f) * (1 - 0.35f * d / std::max(spread, 1.0f));
        // Puffs nearer the middle are hotter and drawn last, on top.
        list.push_back(
            {{40 + std::cos(a) * d, 40 + std::sin(a) * d}, radius, heat * (1 - 0.5f * d / std::max(spread, 1.0f))});
    }
    std::sort(list.begin(), list.end(), [](const Puff& a, const Puff& b) { return a.heat < b.heat; });
    for (size_t i = 0; i < list.size(); ++i)
        paintPuff(canvas, list[i], smoke, static_cast<std::uint32_t>(seed + i), true);
    for (size_t i = 0; i < list.size(); ++i)
        paintPuff(canvas, list[i], smoke, static_cast<std::uint32_t>(seed + i), false);
}

void paintSparks(Canvas& canvas, int count, float from, float to, std::uint64_t seed, Color color) {
    Painter p(canvas);
    Random rnd(seed);
    for (int i = 0; i < count; ++i) {
        float a = rnd.range(0, 6.2832f), r0 = rnd.range(from, to), len = rnd.range(3, 7);
        Vec2 s{40 + std::cos(a) * r0, 40 + std::sin(a) * r0};
        Vec2 e{40 + std::cos(a) * (r0 + len), 40 + std::sin(a) * (r0 + len)};
        p.flat(capsule(s, e, 1.4f), rgb(0x5a1a10));
        p.flat(capsule(s, e, 0.7f), color);
    }
}

}  // namespace

// The flash: a white-hot core with a star of rays.
void paintExplosion4(Canvas& canvas) {
    Painter p(canvas);
    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * 0.785398f + 0.2f;
        float len = i % 2 ? 30.0f : 39.0f;
        Shape ray = polygon({{40 + std::cos(a) * len, 40 + std::sin(a) * len},
                             {40 + std::cos(a + 0.25f) * 12, 40 + std::sin(a + 0.25f) * 12},
                             {40 + std::cos(a - 0.25f) * 12, 40 + std::sin(a - 0.25f) * 12}});
        p.flat(grown(ray, 1), rgb(0xd06010));
        p.gradient(ray, rgb(0xffffff), {40, 40}, rgb(0xffc040), {40 + std::cos(a) * len, 40 + std::sin(a) * len});
    }
    paintCloud(canvas, 7, 8, 15, 1.0f, 0, 11);
    p.radial({40, 40}, 17, rgb(0xffffff), rgb(0xfff6c0), 1, true);
}

// The fireball at its fullest.
void paintExplosion3(Canvas& canvas) {
    paintCloud(canvas, 16, 22, 14, 0.9f, 0, 23);
    paintSparks(canvas, 10, 30, 35, 5, rgb(0xffe070));
}

// Breaking up: fire giving way to smoke.
void paintExplosion2(Canvas& canvas) {
    paintCloud(canvas, 18, 26, 12, 0.6f, 0.3f, 37);
    paintSparks(canvas, 8, 31, 37, 9, rgb(0xffa040));
}

// Fading smoke with a few embers.
void paintExplosion1(Canvas& canvas) {
    paintCloud(canvas, 14, 29, 9, 0.15f, 0.85f, 41);
    Painter p(canvas);
    Random rnd(77);
    for (int i = 0; i < 5; ++i) p.lamp({rnd.range(22, 58), rnd.range(22, 58)}, 1.3f, rgb(0xff8030));
}

}  // namespace datagen
