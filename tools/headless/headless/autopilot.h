#pragma once
#include "headless/input_script.h"

class Game;

// A simple pilot for soak and cycle runs: in a stage it keeps to the left,
// lines its shots up with the boss (or else the nearest enemy), fires towards
// it and sidesteps the nearest threatening enemy shot. It only reads the
// current scene's lists. Outside the stages it holds nothing.
KeySet autopilotKeys(const Game& game);

// Puts the player's hp back, so that soak runs never die.
void keepPlayerAlive(Game& game);
