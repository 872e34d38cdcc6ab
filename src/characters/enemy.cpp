#include "characters/enemy.h"

Enemy::Enemy(Surface* target, std::string file, std::string key, int w, int h, int px, int py, const Tama* bullet)
    : Character(target, std::move(file), std::move(key), w, h), startX(px), startY(py), bulletPrototype(bullet) {
    x = px;
    y = py;
}

Enemy::Enemy(const Enemy& source) : Character(source), bulletPrototype(source.bulletPrototype) { explodes = 1; }

void Enemy::OnDestroyed() { playSound(4); }

void Enemy::fireShot(double offsetX, double offsetY, double velocityX, double velocityY) const {
    auto shot = std::make_unique<Tama>(*bulletPrototype);
    shot->x = x + offsetX;
    shot->y = y + offsetY;
    shot->velocityX = velocityX;
    shot->velocityY = velocityY;
    shot->loadImage();
    addToScene(std::move(shot), EnemyShotList);
}
