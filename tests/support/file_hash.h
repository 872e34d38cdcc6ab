#pragma once
#include <filesystem>
#include <string>

#include "platform/files/sha256.h"
#include "support/temp_dir.h"

// The SHA-256 of a file as sha256sum writes it, as the committed .sha256 files hold it.
inline std::string sha256Of(const std::filesystem::path& file) {
    const std::string bytes = readWholeFile(file);
    return sha256Text(sha256(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}
