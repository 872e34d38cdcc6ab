#pragma once
#include <functional>

// When the display the window is on goes away under the game (the X server
// ends, its connection breaks), no call to it returns. The game is handed one
// last turn to keep what would be lost (the play's replay), on the thread
// that met the loss; then the process exits with code 1 and a line on
// standard error says what happened. Where a display cannot go away so
// (Windows, the page) the handler is never called.
void setDisplayLostHandler(std::function<void()> handler);

// Puts the watch on the window's display connection; sdl_video calls it once
// the window is made.
void watchDisplayConnection();
