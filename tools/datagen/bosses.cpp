// The three large enemies. Each is drawn in its own picture coordinates through a
// painter, so the dialogue portraits can show them again at another scale. Muzzles sit
// where the shots of each boss appear.
#include <cmath>

#include "painter.h"
#include "pictures.h"

namespace datagen {

namespace {

const Color kGunLight = rgb(0x9aa0b8);
const Color kGunDark = rgb(0x2a2c3c);

// A barrel pointing left; its dark bore glows with the shot about to leave it.
void cannonLeft(Painter& p, Vec2 muzzle, float length, float radius, Color glow) {
    p.part(capsule(muzzle, {muzzle.x + length, muzzle.y}, radius), metal(kGunLight, kGunDark, radius * 0.8f));
    for (int i = 1; i <= 2; ++i) {
        float x = muzzle.x + length * 0.28f * static_cast<float>(i);
        p.engrave(rect(x, muzzle.y - radius, x + 0.01f, muzzle.y + radius), 0.5f);
    }
    p.flat(ellipse(muzzle, {radius * 0.5f, radius * 0.75f}), rgb(0x0a0a12));
    p.flat(ellipse(muzzle, {radius * 0.3f, radius * 0.45f}), glow, 0.9f);
}

// A round launch port seen from the front, lit from within.
void port(Painter& p, Vec2 centre, float radius, Color glow) {
    p.part(circle(centre, radius + 2.5f), metal(kGunLight, kGunDark, 2.5f));
    p.flat(circle(centre, radius), rgb(0x0a0a12));
    p.radial(centre, radius * 0.95f, mix(glow, Color{1, 1, 1}, 0.7f), glow, 1);
}

void engineFlame(Painter& p, Vec2 nozzle, float length, float radius) {
    Shape flame =
        polygon({{nozzle.x, nozzle.y - radius}, {nozzle.x + length, nozzle.y}, {nozzle.x, nozzle.y + radius}});
    p.flat(grown(flame, 1), rgb(0x7a2010));
    p.gradient(flame, rgb(0xfff0b0), nozzle, rgb(0xff6a20), {nozzle.x + length, nozzle.y});
}

// A row of small raised bolts from `a` to `b`.
void rivets(Painter& p, Vec2 a, Vec2 b, int count) {
    for (int i = 0; i < count; ++i) {
        float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
        p.part(circle({mix(a.x, b.x, t), mix(a.y, b.y, t)}, 1.8f), metal(rgb(0xe8ecf4), rgb(0x50566e), 1.5f), 0.9f);
    }
}

// Dark cooling slits, evenly spaced to the right of `first`.
void vents(Painter& p, Vec2 first, int count, float spacing, float width, float height) {
    for (int i = 0; i < count; ++i) {
        float x = first.x + static_cast<float>(i) * spacing;
        p.flat(rect(x, first.y, x + width, first.y + height, 1.5f), rgb(0x0a0a14), 0.9f, true);
        p.flat(rect(x, first.y + height - 1.2f, x + width, first.y + height, 0.5f), rgb(0xff6a3a), 0.6f, true);
    }
}

}  // namespace

// Stage 1: a gunmetal battlecruiser with a triple beam battery at its bow.
void drawZako9(Painter& p) {
    const Color hull = rgb(0x8a94ae), hullDark = rgb(0x2c3048);
    const Color crimson = rgb(0xd8304a), crimsonDark = rgb(0x5a0a1e);
    const Color glow = rgb(0xff4a8a);

    for (float y : {62.0f, 100.0f, 138.0f}) engineFlame(p, {232, y}, 15, 9);
    for (float y : {62.0f, 100.0f, 138.0f}) p.part(rect(214, y - 12, 236, y + 12, 4), metal(kGunLight, kGunDark, 3));

    // Upper and lower fins.
    p.part(polygon({{130, 30}, {170, 2}, {214, 4}, {200, 34}}), metal(crimson, crimsonDark, 4));
    p.part(polygon({{120, 170}, {200, 166}, {214, 190}, {160, 190}}), metal(crimson, crimsonDark, 4));

    Shape body = polygon({{40, 34},
                          {120, 18},
                          {196, 24},
                          {222, 50},
                          {224, 150},
                          {196, 176},
                          {112, 182},
                          {48, 162},
                          {28, 124},
                          {30, 70}});
    p.part(body, metal(hull, hullDark, 9));
    p.engrave(polygon({{60, 46}, {190, 40}, {206, 60}, {206, 140}, {190, 160}, {64, 152}}), 0.45f);
    p.flat(polygon({{48, 150}, {200, 154}, {196, 164}, {56, 160}}), crimson, 0.9f, true);
    for (int i = 0; i < 6; ++i) p.lamp({74 + static_cast<float>(i) * 22, 157}, 2.4f, rgb(0xffe05a));
    p.flat(polygon({{90, 26}, {196, 28}, {206, 40}, {96, 38}}), crimson, 0.9f, true);
    vents(p, {186, 64}, 3, 9, 5, 26);
    vents(p, {186, 110}, 3, 9, 5, 26);
    rivets(p, {92, 48}, {182, 48}, 8);
    rivets(p, {92, 146}, {182, 146}, 8);
    p.engrave(rect(96, 56, 116, 140, 3), 0.45f);
    // Belly turret.
    p.part(rect(70, 168, 110, 184, 5), metal(rgb(0x9aa2bc), hullDark, 3));
    cannonLeft(p, {46, 176}, 30, 4, glow);

    // Bridge tower.
    p.part(rect(138, 8, 186, 34, 5), metal(rgb(0xaab2c8), hullDark, 5));
    for (int i = 0; i < 4; ++i) p.flat(rect(144 + i * 10.0f, 16, 151 + i * 10.0f, 22, 1.5f), rgb(0x5af0ff));

    // Reactor core.
    p.part(circle({150, 100}, 30), metal(rgb(0x5a6078), rgb(0x1a1c2a), 6));
    p.radial({150, 100}, 24, rgb(0xffd0f0), glow, 1, true);
    p.flat(ring({150, 100}, 14, 17), kInk, 0.7f, true);
    p.flat(circle({143, 92}, 5), Color{1, 1, 1}, 0.5f, true);

    // Bow battery: the spread launcher on top and three beam cannons.
    p.part(rect(18, 12, 84, 106, 8), metal(rgb(0x9aa2bc), hullDark, 6));
    p.part(rect(4, 16, 40, 62, 5), metal(crimson, crimsonDark, 4));
    for (float y : {22.0f, 32.0f, 47.0f, 57.0f}) {
        p.flat(ellipse({6.5f, y + 4}, {2.6f, 3.2f}), rgb(0x0a0a12));
        p.flat(ellipse({6.5f, y + 4}, {1.4f, 1.8f}), glow);
    }
    for (float y : {41.0f, 66.0f, 91.0f}) cannonLeft(p, {3, y}, 42, 6, glow);
    for (int i = 0; i < 3; ++i) p.lamp({66, 30 + i * 25.0f}, 3, rgb(0xffe05a));
}

// Stage 3, the last boss: a black-violet fortress whose great maw fires every volley.
void drawZako13(Painter& p) {
    const Color armour = rgb(0x6a5a9a), armourDark = rgb(0x1a1030);
    const Color plate = rgb(0x9a8ac8);
    const Color magenta = rgb(0xff3ac8);
    const Vec2 maw{56, 106};

    for (float y : {70.0f, 118.0f, 166.0f}) engineFlame(p, {276, y}, 17, 10);

    // Spires along the back.
    p.part(polygon({{170, 40}, {196, 5}, {214, 8}, {214, 50}}), metal(plate, armourDark, 4));
    p.part(polygon({{214, 44}, {244, 10}, {258, 14}, {252, 60}}), metal(plate, armourDark, 4));
    p.part(polygon({{180, 196}, {230, 190}, {250, 228}, {214, 229}}), metal(plate, armourDark, 4));

    Shape body = polygon({{60, 40},
                          {150, 20},
                          {250, 40},
                          {280, 80},
                          {282, 176},
                          {250, 206},
                          {150, 222},
                          {70, 190},
                          {36, 150},
                          {34, 64}});
    p.part(body, metal(armour, armourDark, 10));
    p.engrave(polygon({{150, 36}, {240, 54}, {262, 90}, {262, 166}, {240, 192}, {150, 206}}), 0.5f);
    p.engrave(polygon({{170, 60}, {236, 72}, {244, 100}, {244, 150}, {236, 176}, {170, 186}}), 0.4f);
    for (int i = 0; i < 5; ++i) {
        float y = 80 + static_cast<float>(i) * 22;
        p.flat(rect(196, y, 240, y + 3, 1.5f), magenta, 0.9f, true);
    }

    // Heart of the fortress.
    p.part(circle({196, 124}, 24), metal(rgb(0x4a3a6a), armourDark, 5));
    p.radial({196, 124}, 19, rgb(0xffe0ff), magenta, 1, true);
    p.flat(circle({190, 117}, 4.5f), Color{1, 1, 1}, 0.55f, true);

    // The head: brow, glaring eyes, and the jaws around the maw.
    Shape brow = polygon({{16, 58}, {80, 34}, {150, 46}, {150, 86}, {60, 92}, {24, 84}});
    p.part(brow, metal(plate, armourDark, 7));
    p.flat(polygon({{54, 66}, {96, 58}, {92, 70}, {58, 74}}), rgb(0x12061a), 1, true);
    p.flat(polygon({{58, 67}, {92, 61}, {89, 68}, {61, 71}}), rgb(0xff6ae0), 1, true);
    p.flat(polygon({{104, 60}, {136, 60}, {134, 70}, {104, 70}}), rgb(0x12061a), 1, true);
    p.flat(polygon({{107, 62}, {132, 62}, {131, 68}, {107, 68}}), rgb(0xff6ae0), 1, true);

    Shape lowerJaw = polygon({{20, 128}, {150, 120}, {150, 170}, {90, 184}, {36, 164}});
    p.part(lowerJaw, metal(plate, armourDark, 7));
    for (int i = 0; i < 5; ++i) {
        float x = 34 + static_cast<float>(i) * 20;
        p.part(polygon({{x, 123}, {x + 10, 122}, {x + 5, 114}}), metal(rgb(0xf0e6ff), rgb(0x6a5a8a), 1.5f), 1.2f);
        p.part(polygon({{x + 8, 90}, {x + 18, 90}, {x + 13, 98}}), metal(rgb(0xf0e6ff), rgb(0x6a5a8a), 1.5f), 1.2f);
    }
    // The maw and its cannon.
    p.part(ellipse({90, 106}, {56, 15}), metal(rgb(0x2a1a3a), rgb(0x0a0612), 4));
    p.part(capsule({maw.x, maw.y}, {140, maw.y}, 9), metal(kGunLight, kGunDark, 6));
    p.engrave(rect(90, maw.y - 9, 90.01f, maw.y + 9), 0.5f);
    p.engrave(rect(112, maw.y - 9, 112.01f, maw.y + 9), 0.5f);
    p.flat(ellipse(maw, {6, 8}), rgb(0x0a0612));
    p.radial(maw, 7, rgb(0xffffff), magenta, 1);
    for (int i = 0; i < 3; ++i) p.lamp({160 + static_cast<float>(i) * 14, 100}, 2.6f, rgb(0xffe05a));
}

// Stage 2: a brass-and-teal carrier with a tall launcher tower at its bow.
void drawZako14(Painter& p) {
    const Color teal = rgb(0x2ab0b8), tealDark = rgb(0x0a3a4a);
    const Color brass = rgb(0xf0c05a), brassDark = rgb(0x6a4010);
    const Color glow = rgb(0xffa03a);

    for (float y : {104.0f, 150.0f}) engineFlame(p, {258, y}, 15, 11);

    // Antenna mast and the command bridge up top: superstructure above the armoured hull.
    p.part(capsule({150, 4}, {150, 40}, 2.5f), metal(kGunLight, kGunDark, 2));
    p.lamp({150, 5}, 3, rgb(0xff4a4a));
    p.part(polygon({{110, 64}, {124, 22}, {196, 22}, {214, 64}}), metal(brass, brassDark, 5));
    p.flat(rect(130, 32, 190, 42, 3), rgb(0x0a2a3a), 1, true);
    for (int i = 0; i < 5; ++i) p.flat(rect(134 + i * 11.0f, 34, 142 + i * 11.0f, 40, 1.5f), rgb(0x7af6ff), 1, true);

    // Broad round-bottomed hull.
    Shape hull = unite(rect(70, 60, 262, 120, 10), ellipse({166, 120}, {96, 64}));
    p.part(hull, metal(teal, tealDark, 10));
    p.engrave(rect(92, 78, 242, 120, 6), 0.45f);
    p.flat(rect(70, 120, 262, 128), brass, 0.95f, true);
    for (int i = 0; i < 7; ++i) p.lamp({100 + static_cast<float>(i) * 22, 148}, 2.6f, rgb(0xffe05a));
    for (int i = 0; i < 4; ++i) p.flat(rect(104 + i * 34.0f, 160, 126 + i * 34.0f, 166, 2), rgb(0x0a2a3a), 1, true);
    rivets(p, {100, 70}, {250, 70}, 11);
    rivets(p, {104, 136}, {236, 136}, 9);
    for (int i = 0; i < 3; ++i) p.engrave(rect(110 + i * 44.0f, 84, 146 + i * 44.0f, 112, 4), 0.45f);
    vents(p, {222, 88}, 3, 9, 5, 22);
    // Radar dish beside the mast.
    p.part(ellipse({180, 14}, {12, 5}), metal(kGunLight, kGunDark, 2));
    p.part(capsule({180, 16}, {180, 24}, 2), metal(kGunLight, kGunDark, 1.5f));

    // Launcher tower at the bow: five ports from top to bottom.
    Shape tower = unite(rect(34, 0.5f, 80, 176, 10), rect(60, 60, 100, 170, 8));
    p.part(tower, metal(brass, brassDark, 7));
    p.engrave(rect(44, 10, 70, 166, 6), 0.5f);
    for (float y : {6.0f, 26.0f, 56.0f, 106.0f, 156.0f}) port(p, {56, y}, y < 20 ? 4.0f : 6.0f, glow);
    p.part(rect(80, 80, 96, 140, 4), metal(teal, tealDark, 3));
}

void paintZako9(Canvas& canvas) {
    Painter p(canvas);
    drawZako9(p);
}

void paintZako13(Canvas& canvas) {
    Painter p(canvas);
    drawZako13(p);
}

void paintZako14(Canvas& canvas) {
    Painter p(canvas);
    drawZako14(p);
}

}  // namespace datagen
