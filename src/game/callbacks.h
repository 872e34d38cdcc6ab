#pragma once
#include <memory>
#include <string>

#include "characters/character.h"
#include "game/game.h"

// The current main loop's Game, or nullptr outside its start..shutdown.
Game* game();
const Callbacks& gameCallbacks();
bool musicPlaying();

// The eleven callbacks; they act on the current scene of the one Game.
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
