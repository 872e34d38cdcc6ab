#pragma once
#include <cstdint>

#include "characters/character.h"
#include "platform/platform.h"
#include "game/game.h"
#include "replay/replay_file.h"
#include "config/settings.h"

// The process-wide side of the game: start-up, the main loop, the eleven
// callbacks, the restart sequence and shutdown.

// The settings in force for a run, and the file that remembers what the
// player changes in play (none: nothing is remembered).
struct PlayerSettings {
    Settings current;
    SettingsFile* file = nullptr;
};

// Start-up up to the main loop: the Game, its display and scenes, sound,
// prototypes and the first restart, all on the platform, which must outlive
// the game (until shutdownGame). Its random generator is seeded with seed.
// player, if given, must outlive the game too; without it the defaults hold.
void startGame(Platform& platform, uint32_t seed, PlayerSettings* player = nullptr);
// Start-up for a replay that begins at a restart: what that restart found
// (the generator, the scenes' pass counts, the music flag) is put back, the
// restart runs, and if it broke into a frame, the rest of that frame runs.
void startGameAt(Platform& platform, const ReplayStart& from, PlayerSettings* player = nullptr);
// The main loop until the window goes away; returns the exit code.
int runMainLoop();
// Deletes the Game, then the prototypes.
void shutdownGame();
// Start-up, main loop and shutdown in one.
int runGame(Platform& platform, uint32_t seed, PlayerSettings* player = nullptr);

// Whether a stage is paused (P, Pause or the pad's Start): no frames run, a
// small "PAUSED" is over the frozen picture, music and effects wait.
bool gamePaused();

// The real game's clock. Its blocking wait (the standstill after the ship is
// destroyed) lasts exactly as long as on the clock it wraps, and keeps the
// window answering all the while: Escape and closing end the game at once,
// focus changes and the sound keys are taken.
class AnsweringClock : public ClockSource {
public:
    explicit AnsweringClock(ClockSource& inner) : inner_(inner) {}
    uint32_t now() override { return inner_.now(); }
    void block(uint32_t ms) override;

private:
    ClockSource& inner_;
};

// The one Game, or nullptr outside startGame..shutdownGame.
Game* game();
const Callbacks& gameCallbacks();
bool musicPlaying();

// The callbacks.
void addToScene(std::unique_ptr<Character> character, int list);
int spawnExplosion(int x, int y, int index);
int getPlayerPosition(int* x, int* y, int index);
void startDistanceCounter();
void stopDistanceCounter();
void switchScene(int from, int to);
int playSound(int slot);
int playMusic(const std::string& file);
int shutdownMusic();
void stopMusic();
void restartGame();
