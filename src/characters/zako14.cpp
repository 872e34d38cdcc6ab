#include "characters/zako14.h"

#include "characters/volley.h"

namespace {
constexpr int kAimed = 7;
constexpr int kBouncing = 6;

// Two muzzles, one low and one high, each fanning away from the other.
constexpr ShotRow kBarrage[] = {
    {50, 150, -4, 0}, {50, 150, -4, 1},  {50, 150, -2, 2},  {50, 150, -4, 3},
    {50, 20, -4, 0},  {50, 20, -4, -1}, {50, 20, -2, -2}, {50, 20, -4, -3},
};
constexpr ShotRow kHoming[] = {
    {50, 0, 0, 0, kAimed}, {50, 50, 0, 0, kAimed}, {50, 100, 0, 0, kAimed}, {50, 150, 0, 0, kAimed}};

constexpr double kEntryEndX = 353.0;
constexpr int kDemoFrames = 1580;
}  // namespace

Zako14::Zako14(Surface* target, std::string file, std::string key, int w, int h, int px, int py, const Tama* bullet)
    : Character(target, std::move(file), std::move(key), w, h), startX(px), startY(py), bulletPrototype(bullet) {
    x = px;
    y = py;
}

// The hit box skips the top 60 rows and reaches 30 rows below the picture.
Zako14::Zako14(const Zako14& source) : Character(source), bulletPrototype(source.bulletPrototype) {
    hp = 20;
    explodes = 1;
    hitLeft = 0;
    hitTop = 60;
    hitWidth = width;
    hitHeight = height - 30;
    stepX = -5.0;
    stepY = 2.0;
}

void Zako14::Move() {
    if (musicStarted == 0) {
        stopMusic();
        if (demoMode == 0) {
            stopDistanceCounter();
            playMusic("2.mid");
        } else {
            playMusic("P-07.mid");
        }
        musicStarted = 1;
    }
    if (demoMode != 0) {
        if (demoVoicePlayed == 0) {
            playSound(7);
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
    default:
        break;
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

void Zako14::OnDestroyed() {
    playSound(5);
    startDistanceCounter();
    switchScene(1, 2);
}

void Zako14::fireBarrage() const { fireShotRows(*this, *bulletPrototype, kBarrage); }
void Zako14::fireHoming() const { fireShotRows(*this, *bulletPrototype, kHoming); }

void Zako14::fireSpread(int8_t centre) const {
    const double s = centre;
    const ShotRow spread[] = {
        {50, 100, -4, s + 1, kBouncing}, {50, 100, -4, s, kBouncing},     {50, 100, -4, s - 1, kBouncing},
        {50, 100, -4, s + 2, kBouncing}, {50, 100, -4, s - 2, kBouncing},
    };
    fireShotRows(*this, *bulletPrototype, spread);
}
