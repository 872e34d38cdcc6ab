/*
 * Wires one live scene to callbacks that note sounds, music, explosions and scene switches as text
 * in a log, so tests can check what characters asked for and in what order. The callbacks are
 * plain functions and reach their world through TestWorld::current, which the constructor sets and
 * the destructor clears. Explosions also join the scene as copies of the prototypes, and frame()
 * sets the clock before it runs the scene.
 */
#include "support/test_world.h"

#include <cassert>

TestWorld* TestWorld::current = nullptr;

ShotRow shotRowOf(const Tama& shot, double baseX, double baseY) {
    return {.from = {shot.x - baseX, shot.y - baseY},
            .velocity = {shot.velocityX, shot.velocityY},
            .pattern = shot.pattern,
            .switchFrame = shot.switchFrame,
            .then = {shot.secondVelocityX, shot.secondVelocityY}};
}

std::ostream& operator<<(std::ostream& out, const ShotRow& s) {
    return out << "{from (" << s.from.x << ", " << s.from.y << ") velocity (" << s.velocity.x << ", " << s.velocity.y
               << ") pattern " << static_cast<int>(s.pattern) << " switch " << int{s.switchFrame} << " then ("
               << s.then.x << ", " << s.then.y << ")}";
}

namespace {
TestWorld& world() { return *TestWorld::current; }

void addToSceneCb(std::unique_ptr<Character> c, int list) { world().scene.Add(std::move(c), list); }
int spawnExplosionCb(int x, int y, int index) {
    world().log.push_back("explosion " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(index));
    auto e = std::make_unique<Exp>(*world().explosions[index]);
    e->x = x;
    e->y = y;
    world().scene.Add(std::move(e), EffectList);
    return index;
}
int getPlayerPositionCb(int* x, int* y, int index) {
    TestWorld& w = world();
    if (!w.scene.list(PlayerList).empty()) return w.scene.PlayerPosition(x, y, index);
    // A real player in the scene wins over the scripted one. With neither, or for an index other
    // than 0, x and y keep what the caller put there, and the result is 1 either way.
    if (w.fakePlayer && index == 0) {
        *x = w.fakePlayer->first;
        *y = w.fakePlayer->second;
    }
    return 1;
}
void startDistanceCb() { world().log.push_back("start_distance"); }
void stopDistanceCb() { world().log.push_back("stop_distance"); }
void switchSceneCb(int from, int to) {
    world().log.push_back("switch " + std::to_string(from) + " " + std::to_string(to));
}
int playSoundCb(int slot) {
    world().log.push_back("sound " + std::to_string(slot));
    return 0;
}
int playMusicCb(const std::string& file) {
    world().log.push_back("music " + file);
    return 0;
}
int shutdownMusicCb() {
    world().log.push_back("shutdown_music");
    return 0;
}
void stopMusicCb() { world().log.push_back("stop_music"); }
void restartGameCb() {
    world().log.push_back("restart");
    if (world().onRestart) {
        world().onRestart();
    } else {
        world().scene.Clear();
    }
}

// Filled by position: several entries share the signature void(), so two of them swapped could
// still compile.
const Callbacks kRecordingCallbacks{addToSceneCb,    spawnExplosionCb, getPlayerPositionCb, startDistanceCb,
                                    stopDistanceCb,  switchSceneCb,    playSoundCb,         playMusicCb,
                                    shutdownMusicCb, stopMusicCb,      restartGameCb};
}  // namespace

TestWorld::TestWorld() {
    assert(current == nullptr);
    current = this;
    clock.set(1000);
    scene.SetScreenSize(640, 480);
    scene.SetCallbacks(&kRecordingCallbacks);
    scene.SetStep(1);  // characters with appearStep 0 are due at once
    bullet = std::make_unique<Tama>(&back, "tama3.bmp", "Tama", 12, 12, 0, 0);
    for (int i = 1; i <= 4; ++i) {
        const std::string name = "Exp" + std::to_string(i);
        explosions.push_back(std::make_unique<Exp>(&back, name + ".bmp", name, 80, 80, 0, 0));
        // The scene gets a bare pointer, and explosions keeps ownership; growth of the vector
        // moves the owners, not the Exp objects.
        scene.explosionPrototypes[i - 1] = explosions.back().get();
    }
}

TestWorld::~TestWorld() {
    // Must come first: bullet and explosions are declared after scene, so they are destroyed
    // before it, while its characters may be copies that share their pictures.
    scene.Clear();
    current = nullptr;
}

void TestWorld::frame() {
    ++frameNumber;
    // Worked out from the frame count, so rounding never adds up: frames 1, 2 and 3 give 1016,
    // 1033 and 1050, and frame 60 exactly 2000.
    clock.set(1000 + static_cast<uint32_t>(1000ull * frameNumber / 60));
    scene.Frame();
}

void TestWorld::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

std::vector<const Tama*> TestWorld::shots(int list) const {
    std::vector<const Tama*> out;
    // A character that is not a Tama leaves a null entry, so positions still match the list.
    for (const auto& c : scene.list(list)) out.push_back(dynamic_cast<const Tama*>(c.get()));
    return out;
}

std::vector<std::string> TestWorld::logged(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& entry : log) {
        // Matches only at the start of an entry, so "sound 1" also finds "sound 12".
        if (entry.rfind(prefix, 0) == 0) out.push_back(entry);
    }
    return out;
}
