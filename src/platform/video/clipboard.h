#pragma once
#include <string>

// The desktop's clipboard, through the game's window system. False, or "",
// when there is none to reach (no window system, or no window open).
bool copyToClipboard(const std::string& text);
std::string clipboardText();
