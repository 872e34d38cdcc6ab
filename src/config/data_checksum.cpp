#include "config/data_checksum.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "data/manifest.h"
#include "platform/data_file.h"

namespace {

// FNV-1a with 64-bit steps over whole little-endian 8-byte words (four times
// faster than byte steps on 14 MB of data), bytes for the rest.
struct Fnv {
    uint64_t hash = 14695981039346656037ull;
    void step(uint64_t value) {
        hash ^= value;
        hash *= 1099511628211ull;
    }
    void add(const unsigned char* bytes, size_t size) {
        size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            uint64_t word = 0;
            for (int b = 7; b >= 0; --b) word = (word << 8) | bytes[i + b];
            step(word);
        }
        for (; i < size; ++i) step(bytes[i]);
    }
    void add(const std::string& text) {
        add(reinterpret_cast<const unsigned char*>(text.data()), text.size() + 1);  // with its terminator
    }
};

std::string hex(uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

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

std::string playChecksum() {
    Fnv fnv;
    fnv.add("rules " + std::to_string(kRulesVersion));
    for (const DataFile* file : byName()) {
        if (file->kind != DataKind::Picture) continue;
        fnv.add(std::string(file->name) + " " + std::to_string(file->width) + "x" + std::to_string(file->height));
    }
    return hex(fnv.hash);
}

std::string dataChecksum(const std::filesystem::path& folder) {
    Fnv fnv;
    std::vector<uint8_t> bytes;
    std::string why;
    for (const DataFile* file : byName()) {
        const std::string name = file->name;
        fnv.add(name);
        if (readDataFile((folder / name).string(), bytes, why)) {
            fnv.add("size " + std::to_string(bytes.size()));
            fnv.add(bytes.data(), bytes.size());
        } else {
            fnv.add("missing");
        }
    }
    return hex(fnv.hash);
}
