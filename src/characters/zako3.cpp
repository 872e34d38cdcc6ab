/*
 * Flies in to 500, then loops through four legs: left and down, right, left and up, right. Move
 * counts the frames of a leg in phaseTimer and fires a spread as it changes leg.
 */
#include "characters/zako3.h"

namespace {
constexpr int kLegFrames = 75;
constexpr ShotVelocity kSpread[] = {{-3, 0}, {0, -3}, {0, 3}, {-3, -3}, {-3, 3}};
}  // namespace

Zako3::Zako3(Surface* target, std::string file, std::string key, int w, int h, int px, int py, const Tama* bullet)
    : Enemy(target, std::move(file), std::move(key), w, h, px, py, bullet) {
    stepX = -5.0;
    stepY = 2.0;
    hp = 5;
}

Zako3::Zako3(const Zako3& source) : Enemy(source) {
    stepX = -5.0;
    stepY = 2.0;
    hp = 5;
}

void Zako3::Move() {
    // Right of 500 it only moves left, without counting: this also holds it
    // near 500 at the end of a rightward leg.
    if (x > 500.0) {
        x += stepX;
        return;
    }
    if (++phaseTimer == kLegFrames) {
        // Fires before phase advances, so the spread belongs to the leg just ended, while the
        // switch below already moves the boss along the new one.
        if (phase == 0 || phase == 2) {
            fireSpreadA();
        } else {
            fireSpreadB();
        }
        phase = static_cast<int8_t>((phase + 1) % 4);
        phaseTimer = 0;
    }
    switch (phase) {
        case 0:
            x += stepX;
            y += stepY;
            break;
        case 1:
        case 3: x -= stepX; break;
        case 2:
            x += stepX;
            y -= stepY;
            break;
    }
}

// Both spreads share their velocities and differ only in the first offset, 40 against 0.
void Zako3::fireSpreadA() const { fireVolley(40, 40, kSpread); }

void Zako3::fireSpreadB() const { fireVolley(0, 40, kSpread); }
