#include "characters/character.h"

#include <cstdlib>

#include "platform/system/clock.h"
#include "platform/video/picture_cache.h"

Character::Character(Surface* target, std::string file, std::string key, int w, int h)
    : imageFile(std::move(file)), width(w), height(h), targetSurface(target), hitWidth(w), hitHeight(h),
      imageKey(std::move(key)), ownedSurface(std::make_unique<Surface>(w, h)) {
    imageSurface = ownedSurface.get();
}

Character::Character(const Character& s)
    : imageFile(s.imageFile), width(s.width), height(s.height), targetSurface(s.targetSurface),
      imageSurface(s.imageSurface), x(s.x), y(s.y), hitLeft(s.hitLeft), hitTop(s.hitTop), hitWidth(s.hitWidth),
      hitHeight(s.hitHeight), imageKey(s.imageKey), name(s.name) {}

void Character::assign(const Character& s) {
    width = s.width;
    height = s.height;
    imageFile = s.imageFile;
    imageKey = s.imageKey;
    targetSurface = s.targetSurface;
    x = s.x;
    y = s.y;
    imageSurface = s.imageSurface;  // our own surface, if any, stays alive for our copies
    hp = s.hp;
    contactDamage = s.contactDamage;
    hitLeft = s.hitLeft;
    hitTop = s.hitTop;
    hitWidth = s.hitWidth;
    hitHeight = s.hitHeight;
    // A ship whose hp is used up (destroyed in the last frames of a boss's
    // explosion) must not fly on as a ghost: its death runs here instead.
    if (hp <= 0) destroyed = 1;
}

int Character::loadImage() {
    if (!imageSurface) return 1;
    imageSurface->restore();
    loadPicture(imageFile, *imageSurface);
    return 1;
}

void Character::restoreIfLost() {
    if (imageSurface && imageSurface->isLost()) loadImage();
}

void Character::setScreenSize(int w, int h) {
    screenWidth = w;
    screenHeight = h;
}

int Character::takeDamage(int amount) {
    hp -= amount;
    if (hp > 0) return hp;
    destroyed = 1;
    return 0;
}

int Character::runExplosion(int count) {
    if (explosionStepsLeft < 1) explosionStepsLeft = count;
    if (tickCount() > lastExplosionTick + 10u || explosionStepsLeft == count) {
        spawnExplosion(truncToInt(x), truncToInt(y), explosionStepsLeft - 1);
        explosionStepsLeft -= 1;
        lastExplosionTick = tickCount();
    }
    return explosionStepsLeft == 0 ? 1 : 0;
}

bool Character::startTrackOnce(int& started, const std::string& track, bool stopDistance) const {
    if (started != 0) return false;
    stopMusic();
    if (stopDistance) stopDistanceCounter();
    playMusic(track);
    started = 1;
    return true;
}

bool Character::blit(int dx, int dy, const Rect& source, bool keyed) const {
    if (!targetSurface || !imageSurface) return false;
    return targetSurface->bltFast(dx, dy, *imageSurface, source, keyed);
}

void Character::Draw() {
    // Only one side per axis is clipped: the top or left when the position is
    // negative, else the bottom or right. Off-screen pictures come out empty.
    Rect source{0, 0, width, height};
    int dx = truncToInt(x);
    int dy = truncToInt(y);
    if (y < 0) {
        source.top = std::abs(truncToInt(y));
        dy = 0;
    } else if (height + y > 480) {
        source.bottom = 480 - truncToInt(y);
    }
    if (x < 0) {
        source.left = std::abs(truncToInt(x));
        dx = 0;
    } else if (width + x > 640) {
        source.right = 640 - truncToInt(x);
    }
    blit(dx, dy, source, true);
}
