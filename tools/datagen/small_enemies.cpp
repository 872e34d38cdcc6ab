// The small enemies. They come from the right, so they face left; each kind has its own
// shape and colour, and its guns sit where its shots appear.
#include <cmath>

#include "painter.h"
#include "pictures.h"

namespace datagen {

namespace {

// The steel and gun pairs serve several enemies below, so a change here recolours plates, claws
// and barrels across many pictures at once.
const Color kSteelLight = rgb(0xc8cede);
const Color kSteelDark = rgb(0x4a5068);
const Color kGunLight = rgb(0x8a90a8);
const Color kGunDark = rgb(0x2a2c3c);

// A barrel pointing left with a dark bore at its muzzle.
void gunLeft(Painter& p, Vec2 muzzle, float length, float radius) {
    // The muzzle is the centre of the round end cap, so the barrel reaches a further radius to the
    // left: a muzzle at x = 4 with radius 3.5 starts at x = 0.5.
    p.part(capsule(muzzle, {muzzle.x + length, muzzle.y}, radius), metal(kGunLight, kGunDark, radius));
    // The bore is sized from the radius to stay inside the cap: radius 3.5 gives half axes of
    // about 1.6 and 2.5. It goes on after the barrel, which would otherwise cover it.
    p.flat(ellipse({muzzle.x, muzzle.y}, {radius * 0.45f, radius * 0.7f}), rgb(0x101018));
}

}  // namespace

// A tall crimson pod with a cannon near its top.
void paintZako1(Canvas& canvas) {
    // Later parts cover earlier ones, so the fins and cannon come before the body. The body spans
    // x 13 to 47, which hides the cannon's inner end at x = 26.
    Painter p(canvas);
    const Color red = rgb(0xe23a3a), redDark = rgb(0x6a1024);
    // Fins above and below.
    p.part(polygon({{30, 14}, {48, 2}, {54, 4}, {46, 26}}), metal(rgb(0xff8a5a), redDark, 3));
    // Mirror of the upper fin about y = 50.5, the middle of the body capsule: 14 becomes 87 and 2
    // becomes 99. Move both fins together.
    p.part(polygon({{30, 87}, {46, 75}, {54, 97}, {48, 99}}), metal(rgb(0xff8a5a), redDark, 3));
    p.part(polygon({{40, 40}, {54, 46}, {54, 58}, {40, 64}}), metal(rgb(0xff8a5a), redDark, 3));
    gunLeft(p, {4, 22}, 22, 3.5f);
    Shape body = capsule({30, 22}, {30, 79}, 17);
    p.part(body, metal(red, redDark, 7));
    // Four grooves at y = 40, 49, 58 and 67, between the eye and the lower lamp. The rectangles
    // are only 0.01 high, so each acts as a line.
    for (int i = 0; i < 4; ++i) p.engrave(rect(14, 40 + i * 9.0f, 46, 40 + i * 9.0f + 0.01f), 0.55f);
    // Sensor eye.
    Shape eye = ellipse({25, 28}, {8, 9});
    p.part(eye, glossy(rgb(0x2a1030), rgb(0x0a0610), 4));
    p.lamp({23, 28}, 4.2f, rgb(0xffd23a));
    p.lamp({30, 72}, 3, rgb(0xff6a3a));
}

// A wide violet manta with a launcher near its nose.
void paintZako2(Canvas& canvas) {
    Painter p(canvas);
    const Color violet = rgb(0xa05ae8), violetDark = rgb(0x321a6a);
    // The first and last points lie on the axis y = 28, so the two halves meet there. A point at y
    // is mirrored to 56 - y, so the wing tip at y = 2 returns at y = 54.
    Shape wings = symmetricPolygon({{8, 28}, {44, 18}, {96, 2}, {132, 4}, {118, 20}, {130, 28}}, 28);
    p.part(wings, metal(rgb(0x8a50d0), violetDark, 5));
    p.engrave(symmetricPolygon({{60, 28}, {96, 12}, {118, 12}, {108, 28}}, 28), 0.5f);
    Shape body = ellipse({52, 28}, {46, 15});
    p.part(body, metal(violet, violetDark, 8));
    p.part(rect(16, 14, 36, 24, 4), metal(kSteelLight, kSteelDark, 2.5f));
    p.flat(circle({24, 19}, 2.4f), rgb(0x101018));
    Shape canopy = ellipse({40, 30}, {14, 7});
    p.part(canopy, glossy(rgb(0xff7ad8), rgb(0x6a1050), 5));
    // This lamp and the next are placed by hand as a mirrored pair: 8 and 48 add up to 56, twice
    // the axis of the wings.
    p.lamp({122, 8}, 2.4f, rgb(0xff5ad0));
    p.lamp({122, 48}, 2.4f, rgb(0xff5ad0));
    p.lamp({86, 28}, 3.2f, rgb(0xffe05a));
}

// A heavy armoured turret: overlapping plates, a shielded core and two guns.
void paintZako3(Canvas& canvas) {
    Painter p(canvas);
    const Color plate = rgb(0x9aa3b8), plateDark = rgb(0x3a4058);
    const Color amber = rgb(0xffb02a);
    // Corner armour pods.
    for (Vec2 c : {Vec2{44, 30}, Vec2{130, 30}, Vec2{44, 130}, Vec2{130, 130}}) {
        // The pod centres lie about 66 from the hull's centre and the hull's flat sides about 61,
        // so the hull, painted later, overlaps the inner part of each pod but leaves its centre
        // showing.
        p.part(circle(c, 24), metal(plate, plateDark, 8));
        p.engrave(circle(c, 15), 0.55f);
        p.lamp(c, 4.5f, amber);
    }
    // Octagonal hull.
    std::vector<Vec2> octagon;
    for (int i = 0; i < 8; ++i) {
        // Steps of 45 degrees, turned by 22.5 so that flat sides rather than corners face up,
        // down, left and right. With corners at radius 66 the flats lie about 61 from the centre.
        float a = static_cast<float>(i) * 0.785398f + 0.392699f;
        octagon.push_back({88 + std::cos(a) * 66, 80 + std::sin(a) * 66});
    }
    Shape hull = polygon(octagon);
    p.part(hull, metal(rgb(0xb4bccc), plateDark, 10));
    // Armour bands and rivets.
    p.engrave(grown(hull, -14), 0.6f);
    // Sixteen rivets, one every 22.5 degrees. At radius 57 plus their own 2.4 they stay inside the
    // flats at 61 and outside the band engraved 14 further in.
    for (int i = 0; i < 16; ++i) {
        float a = static_cast<float>(i) * 0.392699f;
        Vec2 c{88 + std::cos(a) * 57, 80 + std::sin(a) * 57};
        p.part(circle(c, 2.4f), metal(rgb(0xe0e6f0), plateDark, 2), 1);
    }
    // Shielded core with a grille.
    Shape core = circle({88, 80}, 30);
    p.part(core, metal(rgb(0x5a6078), rgb(0x1a1c2a), 6));
    p.radial({88, 80}, 22, rgb(0xfff0a0), rgb(0xff3a10), 1, true);
    // Bars centred at y = 64, 72, 80, 88 and 96. Each is 3.2 high, which leaves gaps of 4.8 where
    // the glow painted before them shows through.
    for (int i = -2; i <= 2; ++i) p.flat(rect(62, 80 + i * 8.0f - 1.6f, 114, 80 + i * 8.0f + 1.6f), kInk, 0.85f, true);
    p.flat(ellipse({80, 70}, {10, 4}), Color{1, 1, 1}, 0.35f, true);
    // Gun pods: the front turret and the low side gun.
    gunLeft(p, {2, 46}, 34, 6);
    // Painted over the inner end of the long barrel, so that the barrel seems to come out of the
    // pod. The short barrel after it lies on top of the pod.
    p.part(circle({46, 46}, 11), metal(plate, plateDark, 4));
    gunLeft(p, {40, 46}, 8, 4.5f);
    p.flat(circle({40, 46}, 2.2f), rgb(0x101018));
    // This gun comes last because its rear end overlaps the lower left armour pod, which would
    // hide it if painted later.
    gunLeft(p, {8, 114}, 26, 4.5f);
}

// A yellow dart with black warning stripes.
void paintZako4(Canvas& canvas) {
    Painter p(canvas);
    const Color yellow = rgb(0xffd23a), yellowDark = rgb(0x8a5a10);
    // The two tail fins mirror each other about y = 16, the line about which the body outline is
    // symmetric too.
    p.part(polygon({{70, 16}, {88, 2}, {94, 2.5f}, {90, 16}}), metal(kSteelLight, kSteelDark, 2.5f));
    p.part(polygon({{70, 16}, {88, 30}, {94, 29.5f}, {90, 16}}), metal(kSteelLight, kSteelDark, 2.5f));
    // Centred at x = 96 and painted before the body, which ends at x = 95, so only the rear of
    // this ellipse remains visible.
    p.flat(ellipse({96, 16}, {2.5f, 5}), rgb(0xff8a2a));
    Shape body = polygon({{3, 13}, {20, 7}, {86, 8}, {95, 12}, {95, 20}, {86, 24}, {20, 25}, {3, 19}});
    p.part(body, metal(yellow, yellowDark, 5));
    for (int i = 0; i < 3; ++i) {
        // Stripes start at x = 46, 56 and 66. Their lower ends sit 4 further left, which gives the
        // slant.
        float x = 46 + static_cast<float>(i) * 10;
        p.flat(polygon({{x, 6}, {x + 5, 6}, {x + 1, 27}, {x - 4, 27}}), rgb(0x1c1a24), 0.9f, true);
    }
    p.part(ellipse({26, 13}, {9, 3.5f}), glossy(rgb(0x60e0ff), rgb(0x0a3a6a), 3));
    gunLeft(p, {1.5f, 16}, 8, 2.2f);
}

// A cyan jellyfish drone: a dome with hanging claws.
void paintZako5(Canvas& canvas) {
    Painter p(canvas);
    const Color cyan = rgb(0x3ad6e8), cyanDark = rgb(0x0a4a6a);
    // Tentacle claws.
    for (int i = 0; i < 3; ++i) {
        float x = 12 + static_cast<float>(i) * 12;
        // The two segments share the joint at (x - 3, 70) and are united first, so they are shaded
        // as one claw. The steel band painted later covers the top ends.
        Shape claw = unite(capsule({x, 50}, {x - 3, 70}, 3), capsule({x - 3, 70}, {x + 2, 84}, 2.5f));
        p.part(claw, metal(kSteelLight, kSteelDark, 2));
    }
    // The rectangle cuts the ellipse off at y = 50 to give a flat underside. The band from y = 42
    // to 54 then covers the cut.
    Shape dome = intersect(ellipse({24, 30}, {22, 26}), rect(0, 0, 48, 50));
    p.part(dome, glossy(cyan, cyanDark, 9));
    p.part(rect(3, 42, 45, 54, 5), metal(kSteelLight, kSteelDark, 3));
    for (int i = 0; i < 4; ++i) p.lamp({9 + static_cast<float>(i) * 10, 48}, 2, rgb(0xffe65a));
    p.part(ellipse({18, 26}, {7, 8}), glossy(rgb(0x1a1040), rgb(0x050310), 3));
    p.lamp({16, 26}, 3.6f, rgb(0xff4a8a));
    gunLeft(p, {2, 46}, 8, 2.6f);
}

// A hot-pink saucer that bounces about, its gun under the rim.
void paintZako6(Canvas& canvas) {
    Painter p(canvas);
    const Color pink = rgb(0xff5aa8), pinkDark = rgb(0x6a1040);
    // Stacked from top to bottom: the rim covers the lower part of the glass dome, and the belly
    // then covers the lower edge of the rim.
    p.part(ellipse({28, 17}, {14, 12}), glossy(rgb(0x9af0ff), rgb(0x1a4a8a), 6));
    p.flat(ellipse({23, 12}, {5, 3}), Color{1, 1, 1}, 0.7f, true);
    Shape rim = ellipse({28, 28}, {27, 9});
    p.part(rim, metal(pink, pinkDark, 5));
    for (int i = 0; i < 5; ++i) p.lamp({8 + static_cast<float>(i) * 10, 29}, 2.1f, rgb(0xfff05a));
    Shape belly = ellipse({28, 37}, {13, 5});
    p.part(belly, metal(kSteelLight, kSteelDark, 2.5f));
    gunLeft(p, {12, 44}, 10, 2.6f);
}

// An ivory eye drone with a blood-red iris that follows the player.
void paintZako8(Canvas& canvas) {
    Painter p(canvas);
    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * 0.785398f;
        Vec2 tip{28 + std::cos(a) * 27, 28 + std::sin(a) * 27};
        // The base corners lie at radius 16, inside the shell of radius 19 painted afterwards, so
        // only the outer 8 units of each spike show and no gap opens at its root.
        Shape spike = polygon({tip,
                               {28 + std::cos(a + 0.3f) * 16, 28 + std::sin(a + 0.3f) * 16},
                               {28 + std::cos(a - 0.3f) * 16, 28 + std::sin(a - 0.3f) * 16}});
        p.part(spike, metal(rgb(0xd03050), rgb(0x4a0a20), 2));
    }
    Shape shell = circle({28, 28}, 19);
    p.part(shell, glossy(rgb(0xfff6e6), rgb(0x9a8a7a), 10));
    // The iris is centred 6 left of the shell's centre and the pupil 9, which makes the eye look
    // left.
    p.part(ellipse({22, 30}, {11, 10}), glossy(rgb(0xff3a4a), rgb(0x5a0a14), 5));
    p.flat(ellipse({19, 30}, {4, 5}), rgb(0x12060a));
    p.flat(circle({17.5f, 27}, 1.6f), Color{1, 1, 1});
    gunLeft(p, {11, 46}, 10, 2.5f);
}

// An orange mine with turrets above and below.
void paintZako10(Canvas& canvas) {
    Painter p(canvas);
    const Color orange = rgb(0xff8a2a), orangeDark = rgb(0x7a2a08);
    // The turrets and their bores mirror each other about y = 28, the centre of the body: 1.5
    // pairs with 54.5 and 12 with 44.
    p.part(rect(4, 1.5f, 16, 12, 3), metal(kGunLight, kGunDark, 2.5f));
    p.part(rect(4, 44, 16, 54.5f, 3), metal(kGunLight, kGunDark, 2.5f));
    p.flat(ellipse({10, 2.5f}, {3, 1.2f}), rgb(0x101018));
    p.flat(ellipse({10, 53.5f}, {3, 1.2f}), rgb(0x101018));
    for (int i = 0; i < 4; ++i) {
        // The 45 degree offset puts the four spikes on the diagonals. The two left ones end on the
        // turret blocks, near (9, 7) and (9, 49), and are painted over them.
        float a = static_cast<float>(i) * 1.5708f + 0.785398f;
        Vec2 tip{30 + std::cos(a) * 30, 28 + std::sin(a) * 30};
        p.part(polygon({tip,
                        {30 + std::cos(a + 0.35f) * 14, 28 + std::sin(a + 0.35f) * 14},
                        {30 + std::cos(a - 0.35f) * 14, 28 + std::sin(a - 0.35f) * 14}}),
               metal(kSteelLight, kSteelDark, 2));
    }
    Shape body = circle({30, 28}, 18);
    p.part(body, metal(orange, orangeDark, 8));
    p.engrave(circle({30, 28}, 10.5f), 0.6f);
    p.lamp({30, 28}, 6, rgb(0xfff05a));
}

// A royal-blue moth with gold-edged wings.
void paintZako11(Canvas& canvas) {
    Painter p(canvas);
    const Color blue = rgb(0x3a6aff), blueDark = rgb(0x101a6a);
    const Color gold = rgb(0xffd25a), goldDark = rgb(0x8a5010);
    Shape upper = polygon({{24, 22}, {36, 2}, {48, 1.5f}, {54, 8}, {48, 20}});
    Shape lower = polygon({{24, 28}, {48, 30}, {53, 40}, {46, 48}, {34, 47}});
    p.part(upper, metal(gold, goldDark, 3));
    p.part(lower, metal(gold, goldDark, 3));
    // The same outline shrunk by 3.5 is filled with blue, which leaves a gold strip of that width
    // as the edge. The gold wings must therefore be painted first.
    p.shade(grown(upper, -3.5f), metal(blue, blueDark, 4));
    p.shade(grown(lower, -3.5f), metal(blue, blueDark, 4));
    p.lamp({44, 11}, 2.6f, rgb(0xff5ad0));
    p.lamp({43, 40}, 2.6f, rgb(0xff5ad0));
    Shape body = capsule({10, 25}, {40, 25}, 7);
    p.part(body, metal(rgb(0x5a4ad0), rgb(0x1a1050), 5));
    p.part(circle({10, 24}, 8), glossy(rgb(0xffe0f0), rgb(0x8a4a7a), 5));
    p.flat(circle({7, 22}, 3), rgb(0x1a0620));
    p.part(capsule({4, 40}, {16, 40}, 2.6f), metal(kGunLight, kGunDark, 2));
    // The post starts inside the body and ends on the barrel's centre line, so the gun hangs from
    // the moth instead of floating below it.
    p.part(capsule({12, 30}, {12, 40}, 1.8f), metal(kGunLight, kGunDark, 1.5f));
}

// A copper beetle with a turret slung under its shell.
void paintZako12(Canvas& canvas) {
    Painter p(canvas);
    const Color copper = rgb(0xe0904a), copperDark = rgb(0x5a2410);
    // Legs.
    for (int i = 0; i < 3; ++i) {
        float x = 20 + static_cast<float>(i) * 10;
        // The upper ends at y = 22 lie under the shell, which is painted later, so only the feet
        // stick out.
        p.part(capsule({x, 22}, {x - 4, 31}, 1.6f), metal(kGunLight, kGunDark, 1.2f));
    }
    // Head with mandibles at the front.
    p.part(polygon({{2, 10}, {12, 12}, {8, 15}}), metal(kSteelLight, kSteelDark, 1.5f));
    p.part(polygon({{2, 24}, {12, 20}, {8, 18}}), metal(kSteelLight, kSteelDark, 1.5f));
    p.part(ellipse({14, 17}, {8, 7}), metal(rgb(0x8a4a2a), rgb(0x2a0a08), 3));
    p.lamp({11, 15}, 2, rgb(0x5af0ff));
    // Shell: two wing cases split down the middle.
    Shape shell = ellipse({34, 16}, {21, 13});
    p.part(shell, glossy(copper, copperDark, 6));
    // A capsule of radius 0.01 along y = 16, the shell's centre line, serves as the seam.
    p.engrave(capsule({16, 16}, {55, 16}, 0.01f), 0.7f);
    p.flat(ellipse({30, 9}, {9, 2.4f}), Color{1, 1, 1}, 0.45f, true);
    // Turret underneath.
    p.part(circle({16, 31}, 4.5f), metal(kSteelLight, kSteelDark, 2));
    // This barrel points down, ending at y = 38.8 with its cap, so gunLeft cannot draw it.
    p.part(capsule({16, 32}, {16, 36.8f}, 2), metal(kGunLight, kGunDark, 1.5f));
}

}  // namespace datagen
