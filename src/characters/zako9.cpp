/*
 * Fires by height: Move compares y with fixed heights, bands and multiples of a running counter,
 * and then takes the frame's step. Because the tests come before the entry check, volleys can also
 * fire during the flight in, when y stands still. Once x is below 400 the boss only swings
 * vertically, one pixel a frame, turning just beyond 14 and 332.
 */
#include "characters/zako9.h"

#include <algorithm>

namespace {
constexpr ShotRow kSpread[] = {
    {.from = {0, 20}, .velocity = {-3, -1}}, {.from = {0, 30}, .velocity = {-3, 0}},
    {.from = {0, 45}, .velocity = {-3, 1}},  {.from = {0, 55}, .velocity = {-1, 3}},
    {.from = {0, 55}, .velocity = {-2, 3}},
};
constexpr ShotRow kTwin[] = {{.from = {0, 45}, .velocity = {-2, 0}}, {.from = {0, 45}, .velocity = {-2, 2}}};
constexpr ShotRow kBeams[] = {{.from = {0, 35}, .velocity = {-7, 0}},
                              {.from = {0, 60}, .velocity = {-7, 0}},
                              {.from = {0, 85}, .velocity = {-7, 0}}};

// The spread fires when y is one of these multiples of the frame counter.
constexpr int kSpreadMultiples[] = {5, 30, 20, 10, 40};
// Compared for equality, so these must stay whole numbers that y really lands on.
constexpr double kTwinHeights[] = {27.0, 90.0, 300.0};

struct Band {
    double top;
    double bottom;
};
// Both ends belong to the band, and the beams fire on every frame spent inside it, not once per
// pass.
constexpr Band kBeamBands[] = {{17.0, 60.0}, {140.0, 180.0}, {280.0, 329.0}};
}  // namespace

Zako9::Zako9(Surface* target, std::string file, std::string key, int w, int h, int px, int py, const Tama* bullet)
    : Enemy(target, std::move(file), std::move(key), w, h, px, py, bullet) {
    stepX = -2.0;
    stepY = 1.0;
}

Zako9::Zako9(const Zako9& source) : Enemy(source) {
    hp = 15;
    stepX = -2.0;
    stepY = 1.0;
}

void Zako9::Move() {
    if (musicStarted == 0) stopDistanceCounter();  // before the music changes, unlike the later bosses
    startTrackOnce(musicStarted, trackFile(Track::Battlecruiser));

    // All three tests compare the position before this frame's step; the
    // comparisons are exact because the boss moves in whole pixels.
    if (y == 400.0) {
        fireSpread();
    } else {
        const int n = ++fireCounter;
        // At y = 100 the spread fires when the counter stands at 5, 10 or 20, through the
        // multiples 20, 10 and 5. A counter past 100 without a match starts over.
        const bool hit = std::any_of(std::begin(kSpreadMultiples), std::end(kSpreadMultiples),
                                     [&](int m) { return y == static_cast<double>(m) * n; });
        if (hit) {
            fireSpread();
        } else if (n > 100) {
            fireCounter = 0;
        }
    }
    if (std::find(std::begin(kTwinHeights), std::end(kTwinHeights), y) != std::end(kTwinHeights)) fireTwin();
    if (std::any_of(std::begin(kBeamBands), std::end(kBeamBands),
                    [&](const Band& b) { return b.top <= y && y <= b.bottom; }))
        fireBeams();

    if (x < 400.0) entering = false;
    if (entering) {
        x += stepX;
        return;
    }
    if (y < 14.0) {
        movingDown = true;
    } else if (y > 332.0) {
        movingDown = false;
    }
    y += movingDown ? stepY : -stepY;
}

void Zako9::OnDestroyed() { endStage(Stage1, Stage2); }

void Zako9::fireSpread() const { fireRows(kSpread); }
void Zako9::fireTwin() const { fireRows(kTwin); }
void Zako9::fireBeams() const { fireRows(kBeams); }
