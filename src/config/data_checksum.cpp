/*
 * Boils a folder's data files down to one 16-digit hash. dataChecksum walks the manifest in name
 * order and feeds each file's name, then its size and contents or the word "missing", into a
 * single Checksum. The running hash carries over from one add to the next, so the order of the
 * calls is part of the result.
 */
#include "config/data_checksum.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "data/manifest.h"
#include "platform/files/data_file.h"
#include "platform/files/path_text.h"

void Checksum::step(uint64_t value) {
    hash_ ^= value;
    hash_ *= 1099511628211ull;
}

void Checksum::add(const unsigned char* bytes, size_t size) {
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word = 0;
        // Starting at byte 7 leaves bytes[i] lowest, so the word is the same whatever the host's
        // byte order: 01 02 and six zeros give 0x0201.
        for (int b = 7; b >= 0; --b) word = (word << 8) | bytes[i + b];
        step(word);
    }
    for (; i < size; ++i) step(bytes[i]);
}

void Checksum::add(const std::string& text) {
    add(reinterpret_cast<const unsigned char*>(text.data()), text.size() + 1);
}

std::string Checksum::hex() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
    return text;
}

namespace {

// The manifest's names in the order of their letters, so that the order of
// its rows does not matter.
std::vector<const DataFile*> byName() {
    std::vector<const DataFile*> files;
    for (const DataFile& file : kDataFiles) files.push_back(&file);
    std::sort(files.begin(), files.end(), [](const DataFile* a, const DataFile* b) {
        return std::string_view(a->name) < std::string_view(b->name);
    });
    return files;
}

}  // namespace

std::string dataChecksum(const std::filesystem::path& folder) {
    Checksum sum;
    std::vector<uint8_t> bytes;
    std::string why;
    for (const DataFile* file : byName()) {
        const std::string name = file->name;
        sum.add(name);
        if (readDataFile(pathText(folder / name), bytes, why)) {
            // The size goes in ahead of the contents, so an empty file ("size 0") differs from a
            // missing one.
            sum.add("size " + std::to_string(bytes.size()));
            sum.add(bytes.data(), bytes.size());
        } else {
            sum.add("missing");
        }
    }
    return sum.hex();
}
