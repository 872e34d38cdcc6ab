#pragma once
#include <cstdint>

#include "characters/character.h"
#include "characters/tama.h"

// The player's ship: keyboard and game controller together, 5 pixels a frame
// inside limits 30 pixels beyond every screen edge, one shot every 20 frames.
class Jiki : public Character {
public:
    Jiki(Surface* targetSurface, std::string imageFile, std::string imageKey, int width, int height, int x, int y,
         const Tama* bulletPrototype);
    Jiki(const Jiki& source);

    void Move() override;
    void OnDestroyed() override;

    double velocityX = 0;
    double velocityY = 0;
    int startX = 0;
    int startY = 0;
    const Tama* bulletPrototype = nullptr;  // not owned
    int8_t fireCooldown = 20;               // frames since the last shot, held at 21

private:
    struct StickFlags {
        bool up = false;
        bool down = false;
        bool left = false;
        bool right = false;
        bool button1 = false;
        bool button2 = false;
    };

    StickFlags readJoystick() const;
    void fireBackward();
    void fireForward();
    void fire(double offsetX, double shotVelocityX);
    void keepInsideLimits();
};
