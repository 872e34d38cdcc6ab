#pragma once
#include <string>

// A message box with an OK button, shown only while the game has a window
// (never in tests or the headless runner). Returns once it is closed.
void showMessageBox(const std::string& text);
