#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "data/manifest.h"
#include "platform/video/surface.h"

class Character;

// The eleven ways a character reaches the game. They always act on the
// current scene. The scene hands its table to every character it receives.
struct Callbacks {
    void (*addToScene)(std::unique_ptr<Character> character, int list) = nullptr;
    int (*spawnExplosion)(int x, int y, int index) = nullptr;
    int (*getPlayerPosition)(int* x, int* y, int index) = nullptr;
    void (*startDistanceCounter)() = nullptr;
    void (*stopDistanceCounter)() = nullptr;
    void (*switchScene)(int from, int to) = nullptr;
    int (*playSound)(int slot) = nullptr;
    int (*playMusic)(const std::string& file) = nullptr;
    int (*shutdownMusic)() = nullptr;
    void (*stopMusic)() = nullptr;
    void (*restartGame)() = nullptr;
};

// The game's scenes, as switchScene and the Game number them.
enum SceneIndex { Stage1 = 0, Stage2 = 1, Stage3 = 2, StaffRollScene = 3, TitleScene = 4 };
constexpr int kSceneCount = 5;

// List indices of a scene.
enum SceneList {
    PlayerList = 0,
    EnemyList = 1,
    PlayerShotList = 2,
    EnemyShotList = 3,
    BackgroundList = 4,
    EffectList = 5
};
constexpr int kListCount = 6;

// Every object on the screen. A prototype (built with the constructor) owns
// its picture surface; copies share it and never release it.
class Character {
public:
    Character(Surface* targetSurface, std::string imageFile, std::string imageKey, int width, int height);
    Character(const Character& source);
    Character& operator=(const Character&) = delete;
    virtual ~Character() = default;

    virtual void Move() {}
    virtual void Draw();  // the picture, colour-keyed and clipped to the 640 x 480 screen
    virtual void OnDestroyed() {}

    // Takes over another character's picture, position, hp, contact damage and
    // hit box (the player carried from one stage into the next). With its hp
    // used up it arrives destroyed, so its death runs as any death does.
    void assign(const Character& source);

    int loadImage();
    void restoreIfLost();
    void setScreenSize(int width, int height);
    void setCallbacks(const Callbacks* table) { callbacks = table; }
    bool isDead() const { return dead != 0; }
    void markDead() { dead = 1; }
    int takeDamage(int amount);
    int isDestroyed() const { return destroyed; }
    int explodesOnDestroy() const { return explodes; }
    int runExplosion(int count);
    bool sharesImage() const { return imageSurface != ownedSurface.get(); }

    // The callbacks, as the characters call them.
    void addToScene(std::unique_ptr<Character> character, int list) const {
        callbacks->addToScene(std::move(character), list);
    }
    int spawnExplosion(int px, int py, int index) const { return callbacks->spawnExplosion(px, py, index); }
    int getPlayerPosition(int* px, int* py, int index) const { return callbacks->getPlayerPosition(px, py, index); }
    void startDistanceCounter() const { callbacks->startDistanceCounter(); }
    void stopDistanceCounter() const { callbacks->stopDistanceCounter(); }
    void switchScene(int from, int to) const { callbacks->switchScene(from, to); }
    int playSound(Sound sound) const { return callbacks->playSound(soundSlot(sound)); }
    int playMusic(const std::string& file) const { return callbacks->playMusic(file); }
    int shutdownMusic() const { return callbacks->shutdownMusic(); }
    void stopMusic() const { callbacks->stopMusic(); }
    void restartGame() const { callbacks->restartGame(); }

    // The first time only (started still 0): stops the current track, stops
    // the distance counter if asked (a boss fight begins), starts this track
    // and sets started; true that time.
    bool startTrackOnce(int& started, const std::string& track, bool stopDistance = false) const;

    // Draws a window of the picture at (dx, dy) with or without the key.
    bool blit(int dx, int dy, const Rect& source, bool keyed) const;

    uint32_t lastExplosionTick = 0;
    int destroyed = 0;
    int explosionStepsLeft = 0;
    std::string imageFile;
    int width = 0;
    int height = 0;
    Surface* targetSurface = nullptr;  // the back buffer; not owned
    int screenWidth = 0;
    int screenHeight = 0;
    int dead = 0;
    Surface* imageSurface = nullptr;  // shared picture; owned only through ownedSurface
    int explodes = 0;
    int appearStep = 0;
    int hp = 1;
    int contactDamage = 1;
    double x = 0;
    double y = 0;
    int hitLeft = 0;
    int hitTop = 0;
    int hitWidth = 0;
    int hitHeight = 0;
    std::string imageKey;
    const Callbacks* callbacks = nullptr;
    // The kind's name in traces ("Zako9"), from its row in the catalogue;
    // copies keep their prototype's.
    const char* name = "";

private:
    std::unique_ptr<Surface> ownedSurface;  // set on prototypes only
};

// The name of a character's kind, e.g. "Zako9".
inline std::string kindName(const Character& character) { return character.name; }

// Truncation toward zero, the way positions become pixels.
inline int truncToInt(double v) { return static_cast<int>(v); }
