#pragma once
#include <optional>
#include <string>

// Notes for the player about something that does not stop the game (the
// settings not saved, a replay not kept, a track refused): a player who
// started the game from the desktop sees no terminal. said, the whole story
// with the file's name and the reason, is written at once to standard error
// as "orq: SAID"; shown, a few plain words that fit a line of the picture, is
// kept for the window's overlay. Each text is written, and shown, once.
void notePlayer(const std::string& shown, const std::string& said);

// The oldest note not yet shown, taken off the list; none when all are shown.
std::optional<std::string> nextPlayerNote();
