#include "characters/zako14.h"

namespace {
// Two muzzles, one low and one high, each fanning away from the other.
constexpr ShotOffset kLowMuzzle{50, 150};
constexpr ShotOffset kHighMuzzle{50, 20};
constexpr ShotRow kBarrage[] = {
    {.from = kLowMuzzle, .velocity = {-4, 0}},   {.from = kLowMuzzle, .velocity = {-4, 1}},
    {.from = kLowMuzzle, .velocity = {-2, 2}},   {.from = kLowMuzzle, .velocity = {-4, 3}},
    {.from = kHighMuzzle, .velocity = {-4, 0}},  {.from = kHighMuzzle, .velocity = {-4, -1}},
    {.from = kHighMuzzle, .velocity = {-2, -2}}, {.from = kHighMuzzle, .velocity = {-4, -3}},
};
// Four shots down the front that steer toward the player.
constexpr ShotRow kHoming[] = {
    {.from = {50, 0}, .pattern = ShotPattern::Aimed},
    {.from = {50, 50}, .pattern = ShotPattern::Aimed},
    {.from = {50, 100}, .pattern = ShotPattern::Aimed},
    {.from = {50, 150}, .pattern = ShotPattern::Aimed},
};

constexpr double kEntryEndX = 353.0;
constexpr int kDemoFrames = 1580;
}  // namespace

Zako14::Zako14(Surface* target, std::string file, std::string key, int w, int h, int px, int py, const Tama* bullet)
    : Enemy(target, std::move(file), std::move(key), w, h, px, py, bullet) {}

// The hit box skips the top 60 rows and reaches 30 rows below the picture.
Zako14::Zako14(const Zako14& source) : Enemy(source) {
    hp = 20;
    hitLeft = 0;
    hitTop = 60;
    hitWidth = width;
    hitHeight = height - 30;
    stepX = -5.0;
    stepY = 2.0;
}

void Zako14::Move() {
    const bool fight = demoMode == 0;
    startTrackOnce(musicStarted, trackFile(fight ? Track::CarrierAssault : Track::Transmission), fight);
    if (demoMode != 0) {
        if (demoVoicePlayed == 0) {
            playSound(Sound::BasySeriVoice);
            demoVoicePlayed = 1;
        }
        // The demo boss just leaves: no explosions and no end of stage.
        if (++demoTimer > kDemoFrames) markDead();
    }

    if (x > kEntryEndX) {
        x += stepX;
        return;
    }
    if (y < 0.0) {
        movingDown = 1;
    } else if (y > 290.0) {
        movingDown = 0;
    }
    y += movingDown == 1 ? stepY : -stepY;
    ++frameCounter;
    attack();
}

void Zako14::attack() {
    switch (attackState) {
        case Barrage:
            ++stateCounter;
            if (frameCounter >= 5) {
                fireBarrage();
                frameCounter = 0;
            }
            if (stateCounter >= 500 && x >= 145.0) {
                stateCounter = 0;
                attackState = Homing;
            }
            break;
        case Homing:
            if (frameCounter >= 70) {
                frameCounter = 0;
                fireHoming();
                ++stateCounter;
            }
            if (stateCounter >= 10) {
                stateCounter = 0;
                attackState = Spread;
            }
            break;
        case Spread:
            ++frameCounter;  // counts double: a spread every 150 frames
            if (frameCounter >= 300) {
                moveSweep();
                frameCounter = 0;
                fireSpread(sweep);
                ++stateCounter;
            }
            // The barrage starts again only once the boss is low enough.
            if (stateCounter >= 5 && y > 145.0) {
                stateCounter = 0;
                attackState = Barrage;
            }
            break;
        default: break;
    }
}

// The spread drifts the way the boss swings, and turns the swing at its ends.
void Zako14::moveSweep() {
    if (sweep < -5) {
        movingDown = 1;
    } else if (sweep > 5) {
        movingDown = 0;
    }
    sweep = static_cast<int8_t>(sweep + (movingDown == 1 ? 1 : -1));
}

void Zako14::OnDestroyed() { endStage(Stage2, Stage3); }

void Zako14::fireBarrage() const { fireRows(kBarrage); }
void Zako14::fireHoming() const { fireRows(kHoming); }

void Zako14::fireSpread(int8_t centre) const {
    const double s = centre;
    const auto bouncing = [](double velocityY) {
        return ShotRow{.from = {50, 100}, .velocity = {-4, velocityY}, .pattern = ShotPattern::Bouncing};
    };
    const ShotRow spread[] = {bouncing(s + 1), bouncing(s), bouncing(s - 1), bouncing(s + 2), bouncing(s - 2)};
    fireRows(spread);
}
