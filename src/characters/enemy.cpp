/*
 * Holds what enemies share: copying from a prototype, firing, finding the player and ending a
 * stage. Single shots and volleys both become ShotRow entries passed to fireRows, so they are
 * cloned by the same code. The helpers reach the scene through the callbacks, which must be set
 * first.
 */
#include "characters/enemy.h"

Enemy::Enemy(Surface* target, std::string file, std::string key, int w, int h, int px, int py, const Tama* bullet)
    : Character(target, std::move(file), std::move(key), w, h), startX(px), startY(py), bulletPrototype(bullet) {
    x = px;
    y = py;
}

// The position comes across through Character, but startX, startY and the steps go back to 0 in
// the copy.
Enemy::Enemy(const Enemy& source) : Character(source), bulletPrototype(source.bulletPrototype) { explodes = 1; }

void Enemy::OnDestroyed() { playSound(Sound::EnemyDestroyed); }

void Enemy::fireShot(double offsetX, double offsetY, double velocityX, double velocityY, ShotPattern pattern) const {
    const ShotRow row{.from = {offsetX, offsetY}, .velocity = {velocityX, velocityY}, .pattern = pattern};
    // The span points at a local row, so it must not be kept after the call.
    fireRows(std::span(&row, 1));
}

void Enemy::endStage(int from, int to) const {
    playSound(Sound::BossDestroyed);
    startDistanceCounter();
    switchScene(from, to);
}

void Enemy::fireVolley(double offsetX, double offsetY, std::span<const ShotVelocity> velocities) const {
    for (const ShotVelocity& v : velocities) fireShot(offsetX, offsetY, v.x, v.y);
}

PlayerOffset Enemy::readPlayer(int& playerX, int& playerY) const {
    playerX = truncToInt(x);
    playerY = truncToInt(y);
    getPlayerPosition(&playerX, &playerY, 0);
    // Subtracted as doubles, then truncated: with no player and x = 130.5, 130 - 130.5 is -0.5,
    // which gives 0.
    return {truncToInt(playerX - x), truncToInt(playerY - y)};
}
