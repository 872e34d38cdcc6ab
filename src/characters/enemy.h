#pragma once
#include "characters/character.h"
#include "characters/tama.h"

// What every small enemy shares, and the stage-1 boss with them: the start
// position, the bullet it clones, its step sizes, the common shot and the
// explosion sound when it is gone.
class Enemy : public Character {
public:
    Enemy(Surface* targetSurface, std::string imageFile, std::string imageKey, int width, int height, int x, int y,
          const Tama* bulletPrototype);
    Enemy(const Enemy& source);

    void OnDestroyed() override;

    int startX = 0;
    int startY = 0;
    const Tama* bulletPrototype = nullptr;  // not owned
    double stepX = 0;
    double stepY = 0;

protected:
    // One enemy shot from (x + offsetX, y + offsetY) with a straight velocity.
    void fireShot(double offsetX, double offsetY, double velocityX, double velocityY) const;
};
