/*
 * Turns the positions in the current scene into the keys to hold for one pass, keeping nothing
 * between calls. autopilotKeys builds a wished position in steps, where a later step overwrites an
 * earlier one: aiming gives way to dodging a shot, and that gives way to avoiding an enemy body.
 * Only at the end is the wish compared with the ship's position to choose direction keys.
 */
#include "headless/autopilot.h"

#include <cmath>
#include <limits>

#include "characters/zako13.h"
#include "characters/zako14.h"
#include "characters/zako9.h"
#include "game/game.h"

namespace {

struct Box {
    double left, top, right, bottom;
    double centreX() const { return (left + right) / 2; }
    double centreY() const { return (top + bottom) / 2; }
};

Box hitBox(const Character& c) {
    const double left = c.x + c.hitLeft, top = c.y + c.hitTop;
    return {left, top, left + c.hitWidth, top + c.hitHeight};
}

bool isBoss(const Character& c) {
    return dynamic_cast<const Zako9*>(&c) || dynamic_cast<const Zako13*>(&c) || dynamic_cast<const Zako14*>(&c);
}

bool onScreen(const Box& b) { return b.right > 0 && b.left < 640 && b.bottom > 0 && b.top < 480; }

// Ship offsets: the shots leave 40 rows below the ship's top and are 12 high;
// the ship is hit only in its cockpit box.
constexpr double kShotLine = 46;
constexpr double kHomeX = 40;

}  // namespace

KeySet autopilotKeys(const Game& game) {
    if (game.currentScene > Stage3) return {};
    const Scene& scene = game.scenes[game.currentScene];
    if (scene.list(PlayerList).empty()) return {};
    const Character& ship = *scene.list(PlayerList)[0];
    // A character counts as present only once the scene's step has passed its appearStep; the
    // enemy loops use the same test.
    if (ship.appearStep >= scene.step) return {};
    const Box me = hitBox(ship);

    const Character* target = nullptr;
    double best = std::numeric_limits<double>::max();
    for (const auto& e : scene.list(EnemyList)) {
        if (e->appearStep >= scene.step || e->isDestroyed() || !onScreen(hitBox(*e))) continue;
        const Box b = hitBox(*e);
        // The 10000 outweighs any distance across the 640 by 480 screen, so a boss 700 away (700)
        // beats another enemy 50 away (10050).
        const double distance =
            (isBoss(*e) ? 0 : 10000) + std::hypot(b.centreX() - me.centreX(), b.centreY() - me.centreY());
        if (distance < best) {
            best = distance;
            target = e.get();
        }
    }

    double wantX = kHomeX;
    double wantY = ship.y;
    KeySet keys;
    if (target) {
        const Box b = hitBox(*target);
        wantY = b.centreY() - kShotLine;
        keys.insert(b.centreX() > ship.x + 50 ? "x" : "z");
    }

    // Sidestep the nearest shot that is about to cross the cockpit.
    double nearest = std::numeric_limits<double>::max();
    for (const auto& s : scene.list(EnemyShotList)) {
        const Box b = hitBox(*s);
        const double dx = b.centreX() - me.centreX();
        const double dy = b.centreY() - me.centreY();
        if (std::abs(dx) > 90 || std::abs(dy) > 40) continue;
        const double d = std::hypot(dx, dy);
        if (d < nearest) {
            nearest = d;
            // y grows downwards, so a shot below sends the ship up: at ship.y 200 with dy 10,
            // wantY becomes 140. A shot exactly level sends it down.
            wantY = ship.y + (dy > 0 ? -60 : 60);
        }
    }
    // Keep out of enemy bodies too.
    for (const auto& e : scene.list(EnemyList)) {
        // Unlike the targeting loop, this one also heeds enemies off screen. With several in
        // reach, the last in the list decides wantY.
        if (e->appearStep >= scene.step || e->isDestroyed()) continue;
        const Box b = hitBox(*e);
        if (b.right < me.left - 30 || b.left > me.right + 30 || b.bottom < me.top - 30 || b.top > me.bottom + 30)
            continue;
        wantY = ship.y + (b.centreY() > me.centreY() ? -60 : 60);
        // An enemy on the left would block the way back to kHomeX, so the ship moves right
        // instead.
        if (b.centreX() < me.centreX()) wantX = ship.x + 60;
    }

    // A wish within 3 of the ship presses nothing, which keeps it from jittering around the goal.
    if (wantY < ship.y - 3) keys.insert("up");
    if (wantY > ship.y + 3) keys.insert("down");
    if (wantX < ship.x - 3) keys.insert("left");
    if (wantX > ship.x + 3) keys.insert("right");
    return keys;
}

void keepPlayerAlive(Game& game) {
    Scene& scene = game.current();
    if (!scene.list(PlayerList).empty()) scene.PlayerAt(0)->hp = 200;
}
