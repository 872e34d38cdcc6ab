#pragma once
#include <string>

// Puts text on the desktop's clipboard; false when there is none to reach
// (no window system, or the game's window is not open).
bool copyToClipboard(const std::string& text);
