#pragma once
#include <cstdint>
#include <string>

#include "characters/enemy.h"

// The final boss: glides in, then cycles hover, shake, charge and return,
// with a different hover volley every cycle. In the title's demonstration it
// ends the demo by restarting the game.
class Zako13 : public Enemy {
public:
    // Values of phase.
    static constexpr uint8_t Hovering = 0;
    static constexpr uint8_t Shaking = 1;
    static constexpr uint8_t Charging = 2;
    static constexpr uint8_t Returning = 3;
    static constexpr uint8_t Entering = 9;

    Zako13(Surface* targetSurface, std::string imageFile, std::string imageKey, int width, int height, int x, int y,
           const Tama* bulletPrototype);
    Zako13(const Zako13& source);

    void Move() override;
    void OnDestroyed() override;

    int32_t demoTimer = 0;
    double chargeStepX = -10.0;
    int32_t demoMode = 0;
    int32_t demoVoicePlayed = 0;
    uint8_t phase = Entering;
    int32_t phaseTimer = 0;
    uint8_t movingDown = 0;
    int32_t attackTimer = 0;
    int32_t chargeShotFired = 0;
    uint8_t attackPattern = 0;
    uint8_t crossToggle = 1;
    int8_t sweep = 0;
    uint8_t sweepRising = 1;
    int32_t musicStarted = 0;

private:
    void moveByPhase();
    void fireHoverVolley();
    void fireFan() const;
    void firePair(int8_t spread) const;
    void fireCross(uint8_t variant) const;
    void fireLadder(uint8_t variant) const;
    void fireCharge() const;
};
