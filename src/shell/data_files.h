#pragma once
#include <array>
#include <filesystem>
#include <string>

// The game's 46 data files in a fixed order: the 25 pictures as the prototype
// catalogue loads them, the 8 sounds by slot, the 7 playlist tracks and the 6
// fixed tracks.
const std::array<const char*, 46>& dataFileNames();

// A checksum of the data files in folder, 16 hex digits: a replay recorded
// with other pictures, sounds or music is not played. A missing or unreadable
// file counts too, as missing.
std::string dataChecksum(const std::filesystem::path& folder = ".");
