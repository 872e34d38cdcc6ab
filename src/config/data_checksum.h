#pragma once
#include <filesystem>
#include <string>

// The version of the game's rules of play. Raise it with every change that
// makes a recorded run play differently: then the replay fixtures in
// tests/replays no longer give the traces they were recorded with, and are
// recorded again.
constexpr int kRulesVersion = 1;

// What a replay's play depends on besides its own input, as 16 hex digits:
// the rules version and the size of every picture (the data manifest's; the
// game reads a file into a surface of that size, whatever the file holds).
// The files' contents play no part: a replay keeps playing when a sound, a
// piece of music or a colour changes.
std::string playChecksum();

// A checksum of every data file of the manifest in folder, by name and
// contents, 16 hex digits; a missing or unreadable file counts too, as
// missing. Replays of format 1 carry it: they play only with the very files
// they were recorded with.
std::string dataChecksum(const std::filesystem::path& folder = ".");
