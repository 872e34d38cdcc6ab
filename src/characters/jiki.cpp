/*
 * Merges keyboard and controller into the ship's velocity, fires shots cloned from a bullet
 * prototype, then moves the ship and clamps it. Each Move advances the cooldown before reading
 * input, and a shot leaves from the position held before that frame's step. Destruction plays a
 * sound, blocks the game and then restarts it.
 */
#include "characters/jiki.h"

#include "platform/input/input.h"
#include "platform/system/clock.h"

Jiki::Jiki(Surface* target, std::string file, std::string key, int w, int h, int px, int py, const Tama* bullet)
    : Character(target, std::move(file), std::move(key), w, h), startX(px), startY(py), bulletPrototype(bullet) {
    hp = 30;
    contactDamage = 500;
    hitLeft = 30;
    hitTop = 30;
    hitWidth = 30;
    hitHeight = 30;
    explodes = 1;
}

// The ship in play: 200 hp, and hit only in a 30 x 15 box inside the picture.
Jiki::Jiki(const Jiki& source) : Character(source), bulletPrototype(source.bulletPrototype) {
    // The base copy leaves hp, contact damage and explodes at their defaults, so they are set
    // again here.
    hp = 200;
    contactDamage = 1;
    hitLeft = 30;
    hitTop = 30;
    hitWidth = 30;
    hitHeight = 15;
    explodes = 1;
}

Jiki::StickFlags Jiki::readJoystick() const {
    StickFlags flags;
    JoystickState state;
    if (!::readJoystick(state)) return flags;
    // The stick must be pushed almost fully over.
    flags.up = state.y < 50;
    flags.down = state.y > 65230;
    flags.left = state.x < 50;
    flags.right = state.x > 65230;
    flags.button1 = (state.buttons & 1u) != 0;
    flags.button2 = (state.buttons & 2u) != 0;
    return flags;
}

void Jiki::fire(double offsetX, double shotVelocityX) {
    playSound(Sound::PlayerShot);
    auto shot = std::make_unique<Tama>(*bulletPrototype);
    shot->x = x + offsetX;
    shot->y = y + 40;
    shot->loadImage();
    shot->velocityX = shotVelocityX;
    addToScene(std::move(shot), PlayerShotList);
}

void Jiki::fireBackward() { fire(10, -13.0); }
void Jiki::fireForward() { fire(90, 13.0); }

void Jiki::keepInsideLimits() {
    // Copies do not inherit the screen size, so setScreenSize must run before Move; a 640-pixel
    // screen and a 100-pixel ship give a right limit of 570.
    const double right = screenWidth - width + 30;
    const double bottom = screenHeight - height + 30;
    if (x < -30) x = -30;
    if (x > right) x = right;
    if (y < -30) y = -30;
    if (y > bottom) y = bottom;
}

void Jiki::Move() {
    // Stops at 21, so the int8_t cannot overflow; after a shot resets it to 0, the twentieth Move
    // can fire again.
    if (fireCooldown <= 20) fireCooldown = static_cast<int8_t>(fireCooldown + 1);
    velocityX = 0;
    velocityY = 0;
    const StickFlags stick = readJoystick();

    // Up wins over down, left over right, Z over X.
    if (actionPressed(Action::Up) || stick.up) {
        velocityY = -5.0;
    } else if (actionPressed(Action::Down) || stick.down) {
        velocityY = 5.0;
    }
    if (actionPressed(Action::Left) || stick.left) {
        velocityX = -5.0;
    } else if (actionPressed(Action::Right) || stick.right) {
        velocityX = 5.0;
    }
    if ((actionPressed(Action::FireBackward) || stick.button1) && fireCooldown >= 20) {
        fireBackward();
        fireCooldown = 0;
    } else if ((actionPressed(Action::FireForward) || stick.button2) && fireCooldown >= 20) {
        fireForward();
        fireCooldown = 0;
    }

    x += velocityX;
    y += velocityY;
    keepInsideLimits();
}

void Jiki::OnDestroyed() {
    playSound(Sound::PlayerDestroyed);
    // The whole game stands still for four seconds.
    blockFor(4000);
    // Kept last, because the restart empties the scenes and this ship with them.
    restartGame();
}
