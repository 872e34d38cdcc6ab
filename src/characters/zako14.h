#pragma once
#include <cstdint>
#include <string>

#include "characters/enemy.h"

// The stage-2 boss: slides in, then swings up and down while it cycles a
// barrage, homing volleys and bouncing spreads. In the title's demonstration
// it leaves after a while without exploding.
class Zako14 : public Enemy {
public:
    // Values of attackState.
    static constexpr uint8_t Barrage = 0;
    static constexpr uint8_t Homing = 1;
    static constexpr uint8_t Spread = 2;

    Zako14(Surface* targetSurface, std::string imageFile, std::string imageKey, int width, int height, int x, int y,
           const Tama* bulletPrototype);
    Zako14(const Zako14& source);

    void Move() override;
    void OnDestroyed() override;

    int32_t demoTimer = 0;
    int32_t musicStarted = 0;
    int32_t demoVoicePlayed = 0;
    int32_t demoMode = 0;
    uint8_t attackState = Barrage;
    int32_t frameCounter = 0;
    uint8_t movingDown = 1;
    int32_t stateCounter = 0;
    int8_t sweep = 0;

private:
    void attack();
    void moveSweep();
    void fireBarrage() const;
    void fireHoming() const;
    void fireSpread(int8_t centre) const;
};
