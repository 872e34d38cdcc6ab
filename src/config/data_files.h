#pragma once
#include <filesystem>
#include <string>

// A checksum of the game's data files (gameDataFiles) in folder, by name and
// contents, 16 hex digits: a replay recorded with other pictures, sounds or
// music is not played. A missing or unreadable file counts too, as missing.
std::string dataChecksum(const std::filesystem::path& folder = ".");
