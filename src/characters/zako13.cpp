/*
 * Runs the boss as a state machine on phase, one step per call of Move. The entry slides left to
 * 346; from then on moveByPhase goes from hover to shake, charge and return, and back to hover.
 * After the movement, fireHoverVolley picks a volley by attackPattern, which advances at the end
 * of a hover, so four hovers show four patterns. A charge adds one burst on the way out and one on
 * the way back. The volleys are constant tables handed to fireRows, apart from the pair, which is
 * built from sweep.
 */
#include "characters/zako13.h"

namespace {
// Every shot leaves from the boss's muzzle, 50 right of and 100 below its corner.
constexpr ShotOffset kMuzzle{50, 100};

constexpr ShotRow kFan[] = {
    {.from = kMuzzle, .velocity = {-5, 1}}, {.from = kMuzzle, .velocity = {-5, -1}},
    {.from = kMuzzle, .velocity = {-5, 3}}, {.from = kMuzzle, .velocity = {-5, -3}},
    {.from = kMuzzle, .velocity = {-5, 5}}, {.from = kMuzzle, .velocity = {-5, -5}},
};

// A shot that flies at velocity for frames frames, then at then.
constexpr ShotRow twoStage(ShotVelocity velocity, int8_t frames, ShotVelocity then) {
    // The frame count is an int8_t, so the switch can come at frame 127 at the latest.
    return {
        .from = kMuzzle, .velocity = velocity, .pattern = ShotPattern::TwoStage, .switchFrame = frames, .then = then};
}

// A clump that drifts left and bursts into an x or a +.
constexpr ShotRow kCrossX[] = {
    twoStage({-1, 0}, 100, {-2, 2}),
    twoStage({-1, 0}, 100, {2, 2}),
    twoStage({-1, 0}, 100, {2, -2}),
    twoStage({-1, 0}, 100, {-2, -2}),
};
constexpr ShotRow kCrossPlus[] = {
    twoStage({-1, 0}, 100, {-2, 0}),
    twoStage({-1, 0}, 100, {2, 0}),
    twoStage({-1, 0}, 100, {0, 2}),
    twoStage({-1, 0}, 100, {0, -2}),
};

// A row of shots at different speeds that all turn up or down.
constexpr ShotRow kLadderUpFirst[] = {
    twoStage({-1, 0}, 40, {0, -2}), twoStage({-2, 0}, 40, {0, 2}),  twoStage({-4, 0}, 40, {0, -2}),
    twoStage({-6, 0}, 40, {0, 2}),  twoStage({-8, 0}, 40, {0, -2}),
};
// Swaps up and down against kLadderUpFirst, and its fastest shot falls at 3 instead of 2.
constexpr ShotRow kLadderDownFirst[] = {
    twoStage({-1, 0}, 40, {0, 2}),  twoStage({-2, 0}, 40, {0, -2}), twoStage({-4, 0}, 40, {0, 2}),
    twoStage({-6, 0}, 40, {0, -2}), twoStage({-8, 0}, 40, {0, 3}),
};

constexpr ShotRow bouncing(ShotVelocity velocity) {
    return {.from = kMuzzle, .velocity = velocity, .pattern = ShotPattern::Bouncing};
}
constexpr ShotRow kCharge[] = {
    bouncing({-3, -2}), bouncing({-3, -1}), bouncing({-3, 1}), bouncing({-3, 2}),
    bouncing({3, -2}),  bouncing({3, -1}),  bouncing({3, 1}),  bouncing({3, 2}),
};

constexpr double kHoverX = 346.0;
constexpr double kChargeMarkX = 200.0;
constexpr int kHoverFrames = 300;
constexpr int kShakeFrames = 50;
constexpr int kDemoFrames = 2500;
}  // namespace

Zako13::Zako13(Surface* target, std::string file, std::string key, int w, int h, int px, int py, const Tama* bullet)
    : Enemy(target, std::move(file), std::move(key), w, h, px, py, bullet) {
    stepX = -2.0;
    stepY = 2.0;
}

// Everything else takes the start values of a fresh fight.
Zako13::Zako13(const Zako13& source) : Enemy(source) {
    // The copy keeps none of the source's own Zako13 fields: demoMode is 0 again and has to be set
    // after copying.
    hp = 30;
    stepX = -2.0;
    stepY = 2.0;
    // Top and height change by opposite amounts, so the lower edge stays put. They are read from
    // the source, so a copy of a copy loses another 5.
    hitTop = source.hitTop + 5;
    hitHeight = source.hitHeight - 5;
}

void Zako13::Move() {
    const bool fight = demoMode == 0;
    startTrackOnce(musicStarted, trackFile(fight ? Track::LastFortress : Track::Transmission), fight);
    if (demoMode != 0 && demoVoicePlayed == 0) {
        demoVoicePlayed = 1;
        playSound(Sound::TobiSeriVoice);
    }

    if (phase == Entering) {
        if (x > kHoverX) {
            x += stepX;
        } else {
            phase = Hovering;
            if (demoMode == 0) playSound(Sound::BossArrives);
        }
    }
    moveByPhase();  // the frame that ends the entry already hovers
    if (phase == Hovering) fireHoverVolley();

    // Charging from 402 in steps of 10, x first falls below 200 at 192 and the burst fires there;
    // the way back fires it just above 200. chargeShotFired holds it to one burst per direction.
    const bool pastMark = (phase == Returning && x > kChargeMarkX) || (phase == Charging && x < kChargeMarkX);
    if (pastMark && chargeShotFired == 0) {
        fireCharge();
        chargeShotFired = 1;
    }

    if (demoMode != 0 && ++demoTimer > kDemoFrames) {
        markDead();
        switchScene(TitleScene, TitleScene);
        restartGame();  // this deletes the boss: nothing of it may be touched now
        return;
    }
}

void Zako13::moveByPhase() {
    switch (phase) {
        case Hovering:
            ++phaseTimer;
            // Between the two bounds movingDown keeps its value, so the boss swings a step past
            // each end before it turns.
            if (y < 0.0) {
                movingDown = 1;
            } else if (y > 250.0) {
                movingDown = 0;
            }
            y += movingDown == 1 ? stepY : -stepY;
            if (phaseTimer == kHoverFrames) {
                phase = Shaking;
                // Hovering and Shaking share this timer and test it with ==, so it must be back at
                // 0 before the next phase counts.
                phaseTimer = 0;
                attackPattern = static_cast<uint8_t>(attackPattern + 1);
                if (attackPattern == 4) attackPattern = 0;
            }
            break;
        case Shaking:
            ++phaseTimer;
            // stepX is -2, so this adds 4 left of 400 and takes 4 off otherwise: from 346 it
            // climbs to 402 in 14 frames, then jitters between 398 and 402.
            x += x < 400.0 ? -2 * stepX : 2 * stepX;
            if (phaseTimer == kShakeFrames) {
                phase = Charging;
                phaseTimer = 0;
                chargeShotFired = 0;
            }
            break;
        case Charging:
            x += chargeStepX;
            if (x < 0.0) {
                phase = Returning;
                chargeShotFired = 0;
            }
            break;
        case Returning:
            x -= stepX;
            if (x >= kHoverX) phase = Hovering;
            break;
        default: break;
    }
}

// attackTimer runs on across hovers, so a new hover's first volley may come early.
void Zako13::fireHoverVolley() {
    // The first hover counts 299 frames here and its 29 fans use up 290, so the second hover
    // starts at 9 and fires its first pair after 11 counts, not 20.
    ++attackTimer;
    if (attackPattern == 0 && attackTimer >= 10) {
        fireFan();
        attackTimer = 0;
    }
    if (attackPattern == 1 && attackTimer >= 20) {
        firePair(sweep);
        attackTimer = 0;
        // The direction turns before the step, which keeps sweep within 0 to 6: 0, 1, up to 6,
        // then 5, down to 0.
        if (sweep == 0) {
            sweepRising = 1;
        } else if (sweep == 6) {
            sweepRising = 0;
        }
        sweep = static_cast<int8_t>(sweep + (sweepRising == 1 ? 1 : -1));
    }
    if (attackPattern == 2 && attackTimer >= 40) {
        // Flipped before firing, and it starts at 1, so the first cross is the plus. The ladders
        // flip the same field.
        crossToggle = static_cast<uint8_t>(1 - crossToggle);
        fireCross(crossToggle);
        attackTimer = 0;
    }
    if (attackPattern == 3 && attackTimer >= 50) {
        crossToggle = static_cast<uint8_t>(1 - crossToggle);
        fireLadder(crossToggle);
        attackTimer = 0;
    }
}

void Zako13::OnDestroyed() { endStage(StaffRollScene, StaffRollScene); }

void Zako13::fireFan() const { fireRows(kFan); }

void Zako13::firePair(int8_t spread) const {
    const double s = spread;
    // A spread of 0 gives two shots with the same path; 6 gives the widest pair, (-4, 6) and (-4,
    // -6).
    const ShotRow pair[] = {{.from = kMuzzle, .velocity = {-4, s}}, {.from = kMuzzle, .velocity = {-4, -s}}};
    fireRows(pair);
}

void Zako13::fireCross(uint8_t variant) const { fireRows(variant == 1 ? kCrossX : kCrossPlus); }
void Zako13::fireLadder(uint8_t variant) const { fireRows(variant == 1 ? kLadderUpFirst : kLadderDownFirst); }
void Zako13::fireCharge() const { fireRows(kCharge); }
