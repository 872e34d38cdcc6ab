/*
 * Runs one scene's characters: hits are tested first, then the lists are updated pass by pass, and
 * the count of passes drives the timeline in step. Characters enter through Add and wait until
 * step reaches their appearStep. Their own calls can empty the scene in mid-pass, so Clear then
 * parks what it removes in retired and raises clearCount, which UpdateList checks after such
 * calls. passDepth lets only the outermost frame free the parked characters.
 */
#include "scenes/scene.h"

#include <climits>

#include "platform/system/trace.h"

namespace {
void traceDestroyed(const Character& c) { traceSink().destroyed(kindName(c), truncToInt(c.x), truncToInt(c.y)); }
}  // namespace

Scene::~Scene() { Clear(); }

void Scene::SetScreenSize(int width, int height) {
    screenWidth = width;
    screenHeight = height;
}

// A null character or a list outside 0 to kListCount - 1 is refused silently, and the character
// passed in is destroyed.
void Scene::Add(std::unique_ptr<Character> character, int list) {
    if (!character || list < 0 || list >= kListCount) return;
    character->setCallbacks(callbacks);
    character->setScreenSize(screenWidth, screenHeight);
    lists[list].push_back(std::move(character));
}

namespace {
constexpr int kPassOrder[] = {BackgroundList, EnemyList, PlayerList, EnemyShotList, PlayerShotList, EffectList};
}

void Scene::Frame() {
    ++passDepth;
    Collide(PlayerShotList, EnemyList);
    Collide(PlayerList, EnemyList);
    Collide(PlayerList, EnemyShotList);
    for (int list : kPassOrder) UpdateList(list);
    if (--passDepth == 0) retired.clear();
}

// With EnemyList this closes the interrupted pass, then updates PlayerList, EnemyShotList,
// PlayerShotList and EffectList. The flag is set after the test, so list itself is not run again.
void Scene::FinishFrameAfter(int list) {
    ++passDepth;
    EndPass();
    bool after = false;
    for (int later : kPassOrder) {
        if (after) UpdateList(later);
        after = after || later == list;
    }
    if (--passDepth == 0) retired.clear();
}

bool Overlaps(const Character& a, const Character& b) {
    const double aLeft = a.x + a.hitLeft, aTop = a.y + a.hitTop;
    const double aRight = aLeft + a.hitWidth, aBottom = aTop + a.hitHeight;
    const double bLeft = b.x + b.hitLeft, bTop = b.y + b.hitTop;
    const double bRight = bLeft + b.hitWidth, bBottom = bTop + b.hitHeight;
    // Touching edges count: a box from 0 to 10 meets one that starts at 10.
    return !(bLeft > aRight || aLeft > bRight || bTop > aBottom || aTop > bBottom);
}

void Scene::Collide(int a, int b) {
    const List& first = lists[a];
    const List& second = lists[b];
    for (size_t i = 0; i < first.size(); ++i) {
        if (!dueForCollision(*first[i])) continue;
        for (size_t j = 0; j < second.size(); ++j) {
            Character& one = *first[i];
            Character& other = *second[j];
            if (!dueForCollision(other) || !Overlaps(one, other)) continue;
            if (callbacks && callbacks->playSound) callbacks->playSound(soundSlot(Sound::Hit));
            one.takeDamage(other.contactDamage);
            other.takeDamage(one.contactDamage);
        }
    }
}

void Scene::UpdateList(int index) {
    List& list = lists[index];
    ++passCount;
    listInPass = index;
    // The size is read anew each round, so a character added to this list during the pass is
    // reached in it too, and updated if due.
    for (size_t i = 0; i < list.size();) {
        Character* c = list[i].get();
        if (!dueForUpdate(*c)) {
            ++i;
            continue;
        }
        if (c->isDead()) {
            // A character marked dead stays in the list until a later pass gets here; the erase
            // moves its successor to i, so i must not advance.
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // After each call into the character, a restart may have emptied the
        // lists; then the character is gone and the pass resumes at the next
        // index of the rebuilt list.
        const unsigned clears = clearCount;
        const auto cleared = [&] { return clearCount != clears; };
        c->Move();
        if (cleared()) {
            ++i;
            continue;
        }
        c->restoreIfLost();
        c->Draw();
        if (cleared() || !c->isDestroyed()) {
            ++i;
            continue;
        }
        c->contactDamage = 0;
        if (c->explodesOnDestroy()) {
            if (c->runExplosion(4)) {
                c->markDead();
                traceDestroyed(*c);
                c->OnDestroyed();
            }
        } else {
            traceDestroyed(*c);
            c->OnDestroyed();
            if (!cleared()) c->markDead();
        }
        ++i;
    }
    EndPass();
}

void Scene::EndPass() {
    listInPass = -1;
    // A frame runs six passes, so the count first reaches 41 on the fifth pass of the seventh
    // frame: step can change before the last list is updated.
    if (passCount > 40 && ticking) {
        passCount = 0;
        step += 1;
    }
}

void Scene::Restore() {
    for (int index : {BackgroundList, EffectList, EnemyList, PlayerList, EnemyShotList, PlayerShotList}) {
        for (auto& c : lists[index]) c->loadImage();
    }
}

void Scene::Clear() {
    ++clearCount;
    for (int index : {PlayerList, PlayerShotList, EnemyList, EnemyShotList, BackgroundList, EffectList}) {
        List& list = lists[index];
        for (auto& c : list) {
            if (passDepth > 0) retired.push_back(std::move(c));
        }
        list.clear();
    }
}

void Scene::SetStep(int n) {
    if (n >= 0 && n < INT_MAX) step = n;
}

int Scene::PlayerHp() const {
    const List& players = lists[PlayerList];
    return players.empty() ? 0 : players[0]->hp;
}

int Scene::PlayerPosition(int* px, int* py, int index) const {
    const List& players = lists[PlayerList];
    // Without such a player *px and *py keep what the caller put there, and the result is 1 all
    // the same.
    if (index >= 0 && static_cast<size_t>(index) < players.size()) {
        *px = truncToInt(players[index]->x);
        *py = truncToInt(players[index]->y);
    }
    return 1;
}
