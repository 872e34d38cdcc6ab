#pragma once
#include <string>

// A message box titled "ORQ" with an OK button, shown only while the game has
// a window (never in tests or the headless runner). Returns once it is closed.
void showMessageBox(const std::string& text);

// The same box before any window is open, for an error that stops the game
// from starting; shown only where a display can be reached.
void showStartupError(const std::string& text);
