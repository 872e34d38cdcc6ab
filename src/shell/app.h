#pragma once
#include <cstdint>

#include "characters/character.h"
#include "platform/platform.h"
#include "shell/game.h"
#include "shell/replay_file.h"

// The process-wide side of the game: start-up, the main loop, the eleven
// callbacks, the restart sequence and shutdown.

// Start-up up to the main loop: the Game, its display and scenes, sound,
// prototypes and the first restart, all on the platform, which must outlive
// the game (until shutdownGame). Its random generator is seeded with seed.
void startGame(Platform& platform, uint32_t seed);
// Start-up for a replay that begins at a restart: what that restart found
// (the generator, the scenes' pass counts, the music flag) is put back, the
// restart runs, and if it broke into a frame, the rest of that frame runs.
void startGameAt(Platform& platform, const ReplayStart& from);
// The main loop until the window goes away; returns the exit code.
int runMainLoop();
// Deletes the Game, then the prototypes.
void shutdownGame();
// Start-up, main loop and shutdown in one.
int runGame(Platform& platform, uint32_t seed);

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
