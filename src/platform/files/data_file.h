#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The largest data file we read. The biggest generated one is a 4.6 MB
// picture; 64 MiB leaves room for any picture, sound or track a player might
// put in its place while keeping a sparse or endless file from eating memory.
constexpr size_t kMaxDataFileBytes = size_t{64} << 20;

// Reads a whole regular file of at most maxBytes into bytes. Folders, FIFOs,
// devices and sockets are refused without blocking on them. On failure bytes
// is empty and why says what went wrong in a few words ("a folder, not a
// file", "larger than 64 MiB", "No such file or directory").
bool readDataFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& why,
                  size_t maxBytes = kMaxDataFileBytes);

// The same rules without the reading, for a file a library opens by name
// (the SoundFont): true when path is a regular file of at most maxBytes that
// opens for reading.
bool checkDataFile(const std::string& path, std::string& why, size_t maxBytes = kMaxDataFileBytes);

// Whether nothing is at path, or only a symbolic link to nothing: a file
// there may be made. False for anything else, readable or not.
bool nothingAt(const std::string& path);
