#pragma once
#include <string>

// A message box titled "ORQ" with an OK button, shown only while the game has
// a window (never in tests or the headless runner). Returns once it is closed.
void showMessageBox(const std::string& text);

// The same box before any window is open, for an error that stops the game
// from starting; shown only where a display can be reached.
void showStartupError(const std::string& text);

// A file or option given on the command line that stops the game before its
// window opens: shown in the same box where the player cannot see standard
// error (Windows' window programs, started from the desktop or by a file
// dropped onto them). A terminal's player has read it there already.
void showRefusal(const std::string& text);
