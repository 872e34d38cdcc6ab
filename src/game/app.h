#pragma once

// The process-wide side of the game: start-up and shutdown, the eleven
// callbacks with the restart sequence, and the main loop.
#include "game/callbacks.h"
#include "game/main_loop.h"
#include "game/startup.h"
