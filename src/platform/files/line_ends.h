#pragma once

// Whether the text files the game writes for the player to open (settings,
// replays) end their lines in CRLF here: older Notepad shows LF-only text
// run together.
bool crlfLineEnds();
