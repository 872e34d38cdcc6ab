/*
 * Turns a table of rows into live shots placed relative to the shooter; an empty table fires
 * nothing.
 */
#include "characters/volley.h"

#include <memory>

void fireShotRows(const Character& shooter, const Tama& bulletPrototype, std::span<const ShotRow> rows) {
    for (const ShotRow& row : rows) {
        auto shot = std::make_unique<Tama>(bulletPrototype);
        shot->x = shooter.x + row.from.x;
        shot->y = shooter.y + row.from.y;
        shot->velocityX = row.velocity.x;
        shot->velocityY = row.velocity.y;
        shot->pattern = row.pattern;
        // Copied for every pattern, though Tama::Move reads it and the second velocity only for
        // TwoStage.
        shot->switchFrame = row.switchFrame;
        shot->secondVelocityX = row.then.x;
        shot->secondVelocityY = row.then.y;
        shot->loadImage();
        // The scene takes ownership here, so every field must be set before.
        shooter.addToScene(std::move(shot), EnemyShotList);
    }
}
