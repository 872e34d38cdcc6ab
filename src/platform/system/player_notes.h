#pragma once
#include <optional>
#include <string>

// Notes for the player about something that does not stop the game (the
// settings not saved, a replay not kept, a track refused). Each is written
// to standard error as "orq: TEXT" at once, and kept for the window's
// overlay, which shows each text once: a player who started the game from
// the desktop sees no terminal.
void notePlayer(const std::string& text);

// The oldest note not yet shown, taken off the list; none when all are shown.
std::optional<std::string> nextPlayerNote();
