#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

// FNV-1a, 64 bits, written as 16 hex digits: the checksums of replay headers.
class Checksum {
public:
    // Whole little-endian 8-byte words a step (four times faster than byte
    // steps on 14 MB of data), bytes for the rest.
    void add(const unsigned char* bytes, size_t size);
    // The text with its terminator, so that "ab" "c" differs from "a" "bc".
    void add(const std::string& text);
    std::string hex() const;

private:
    void step(uint64_t value);
    uint64_t hash_ = 14695981039346656037ull;
};

// A checksum of every data file of the manifest in folder, by name and
// contents; a missing or unreadable file counts too, as missing. Replays of
// format 1 carry it: they play only with the very files they were recorded
// with.
std::string dataChecksum(const std::filesystem::path& folder = ".");
