#include "characters/zako5.h"

#include "platform/system/random.h"

namespace {
constexpr int kLegFrames = 75;
constexpr int kUp = 3;
}  // namespace

Zako5::Zako5(Surface* target, std::string file, std::string key, int w, int h, int px, int py, const Tama* bullet)
    : Enemy(target, std::move(file), std::move(key), w, h, px, py, bullet) {
    stepX = -2.0;
    stepY = 2.0;
}

// The figure is drawn here, when the stage is set up, so every copy walks its own.
Zako5::Zako5(const Zako5& source) : Enemy(source) {
    stepX = -2.0;
    stepY = 2.0;
    for (int8_t& move : moves) move = static_cast<int8_t>(nextRandom() % 4);
}

void Zako5::walk(int move) {
    switch (move) {
        case 0: x += stepX; break;
        case 1: x -= stepX; break;
        case 2: y += stepY; break;
        default: y -= stepY; break;
    }
}

void Zako5::Move() {
    // Below 470 the timer runs on, through 127 to -128, without firing.
    fireTimer = static_cast<int8_t>(fireTimer + 1);
    // A timer between 40 and 127 fires at once on coming back to 470 or above; one that has
    // wrapped to -128 needs 168 more frames.
    if (fireTimer >= 40 && y <= 470.0) {
        fire();
        fireTimer = 0;
    }
    // Cleared for good, so a rightward leg that passes 400 again does not restart the entry.
    if (x < 400.0) entering = false;
    if (entering) {
        x += stepX;
        return;
    }
    if (moveIndex < 5) {
        walk(moveIndex < 4 ? moves[moveIndex] : kUp);
        // moveFrames is never reset: the legs end at totals of 75, 150, 225, 300 and 375.
        if (++moveFrames % kLegFrames == 0) moveIndex = static_cast<int8_t>(moveIndex + 1);
        return;
    }
    x += stepX;
}

void Zako5::fire() const {
    static constexpr ShotVelocity kBurst[] = {{-3, -3}, {3, -3}, {-3, 0}};
    fireVolley(0, 40, kBurst);
}
