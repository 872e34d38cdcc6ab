#pragma once
#include <span>

#include "characters/character.h"
#include "characters/tama.h"
#include "characters/volley.h"

// Where the player's corner lies from the enemy's, truncated toward zero.
struct PlayerOffset {
    int x;
    int y;
};

// What every enemy shares, small ones and bosses: the start position, the
// bullet it clones, its step sizes, the common shot and the explosion sound
// when it is gone.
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
    // One enemy shot from (x + offsetX, y + offsetY) with a velocity and a motion pattern.
    void fireShot(double offsetX, double offsetY, double velocityX, double velocityY,
                  ShotPattern pattern = ShotPattern::Straight) const;
    // Clones the bullet once per row, in row order.
    void fireRows(std::span<const ShotRow> rows) const { fireShotRows(*this, *bulletPrototype, rows); }
    // A boss is gone: its sound, the distance counter runs again, and the game
    // goes on to the next scene.
    void endStage(int from, int to) const;
    // Straight shots from one point, made one after the other in the order given.
    void fireVolley(double offsetX, double offsetY, std::span<const ShotVelocity> velocities) const;
    // Reads the player's corner into playerX, playerY. With no player the
    // enemy sees it on its own corner, so the offset is 0 and nothing is left
    // undefined.
    PlayerOffset readPlayer(int& playerX, int& playerY) const;
};
