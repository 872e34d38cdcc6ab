#include "characters/zako15.h"

#include <optional>

namespace {
// Index k points k sixteenths of a circle clockwise from straight up; sines
// and cosines rounded to two decimals.
constexpr ShotVelocity kDirections[16] = {
    {0, -1}, {0.38, -0.92}, {0.71, -0.71}, {0.92, -0.38}, {1, 0},  {0.92, 0.38},   {0.71, 0.71},   {0.38, 0.92},
    {0, 1},  {-0.38, 0.92}, {-0.71, 0.71}, {-0.92, 0.38}, {-1, 0}, {-0.92, -0.38}, {-0.71, -0.71}, {-0.38, -0.92},
};
constexpr double kShotSpeed = 5.0;
// Close to the player, and wherever the table has no direction.
constexpr ShotVelocity kFallback{-2.5, 2.5};

// Zone -2..2 of an offset: zone i - 2 holds bounds[i] < offset <= bounds[i + 1].
std::optional<int> zoneOf(int offset, const int (&bounds)[6]) {
    for (int i = 0; i < 5; ++i) {
        if (bounds[i] < offset && offset <= bounds[i + 1]) return i - 2;
    }
    return std::nullopt;
}
constexpr int kHorizontalBounds[6] = {-640, -200, -70, 70, 240, 640};
constexpr int kVerticalBounds[6] = {-480, -240, -80, 80, 240, 480};

constexpr int kNone = -1;
// Rows: vertical zone -2 (far above) to 2 (far below); columns: horizontal zone -2 to 2.
constexpr int kDirectionOfZone[5][5] = {
    {14, 15, 0, 1, 2}, {13, 14, 0, 2, 3}, {12, 12, kNone, 4, 4}, {11, 10, 8, 6, 5}, {10, 9, 8, 7, 6},
};
}  // namespace

Zako15::Zako15(Surface* target, std::string file, std::string key, int w, int h, int px, int py, const Tama* bullet)
    : Enemy(target, std::move(file), std::move(key), w, h, px, py, bullet) {
    stepX = -1.0;
    stepY = 1.0;
}

Zako15::Zako15(const Zako15& source) : Enemy(source) {
    stepX = -1.0;
    stepY = 1.0;
}

void Zako15::readPlayerOffset() {
    const PlayerOffset offset = readPlayer(playerX, playerY);
    playerOffsetX = offset.x;
    playerOffsetY = offset.y;
}

void Zako15::Move() {
    readPlayerOffset();
    if (x < 500.0) entering = false;
    if (entering) {
        x += stepX;
        return;
    }
    fireTimer = static_cast<int8_t>(fireTimer + 1);
    // Within 5 pixels on an axis it holds still on that axis.
    if (playerOffsetX < -5) {
        x += stepX;
    } else if (playerOffsetX > 5) {
        x -= stepX;
    }
    if (playerOffsetY < -5) {
        y -= stepY;
    } else if (playerOffsetY > 5) {
        y += stepY;
    }
    if (fireTimer == 40) {
        fire();
        fireTimer = 0;
    }
}

ShotVelocity Zako15::aimAt(PlayerOffset offset) {
    const std::optional<int> column = zoneOf(offset.x, kHorizontalBounds);
    const std::optional<int> row = zoneOf(offset.y, kVerticalBounds);
    if (!column || !row) return kFallback;
    const int k = kDirectionOfZone[*row + 2][*column + 2];
    if (k == kNone) return kFallback;
    return {kShotSpeed * kDirections[k].x, kShotSpeed * kDirections[k].y};
}

void Zako15::fire() {
    // Aimed from where it stands now, after this frame's step.
    readPlayerOffset();
    const ShotVelocity v = aimAt({playerOffsetX, playerOffsetY});
    fireShot(10, 40, v.x, v.y);
}
