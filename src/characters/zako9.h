#pragma once
#include <string>

#include "characters/enemy.h"

// The stage-1 boss: flies in, then drifts up and down at x = 398, firing
// volleys that its height on the screen triggers. Destroying it ends stage 1.
class Zako9 : public Enemy {
public:
    Zako9(Surface* targetSurface, std::string imageFile, std::string imageKey, int width, int height, int x, int y,
          const Tama* bulletPrototype);
    Zako9(const Zako9& source);

    void Move() override;
    void OnDestroyed() override;

    int musicStarted = 0;
    bool movingDown = true;
    bool entering = true;
    int fireCounter = 0;

private:
    void fireSpread() const;
    void fireTwin() const;
    void fireBeams() const;
};
