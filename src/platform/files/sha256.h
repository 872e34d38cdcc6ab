#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// SHA-256 (FIPS 180-4) of a run of bytes: what the build records of each
// file the game must find unchanged.
using Sha256 = std::array<uint8_t, 32>;

Sha256 sha256(const uint8_t* bytes, size_t size);

// The digest as 64 lowercase hexadecimal digits, and back (false for text
// that is no such digest).
std::string sha256Text(const Sha256& digest);
bool sha256FromText(std::string_view text, Sha256& digest);
