#include "characters/volley.h"

#include <memory>

void fireShotRows(const Character& shooter, const Tama& bulletPrototype, std::span<const ShotRow> rows) {
    for (const ShotRow& row : rows) {
        auto shot = std::make_unique<Tama>(bulletPrototype);
        shot->x = shooter.x + row.offsetX;
        shot->y = shooter.y + row.offsetY;
        shot->velocityX = row.velocityX;
        shot->velocityY = row.velocityY;
        shot->pattern = row.pattern;
        shot->switchFrame = row.switchFrame;
        shot->secondVelocityX = row.secondVelocityX;
        shot->secondVelocityY = row.secondVelocityY;
        shot->loadImage();
        shooter.addToScene(std::move(shot), EnemyShotList);
    }
}
