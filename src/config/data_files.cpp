#include "config/data_files.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/data_file.h"
#include "config/data_search.h"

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

}  // namespace

std::string dataChecksum(const std::filesystem::path& folder) {
    Fnv fnv;
    std::vector<uint8_t> bytes;
    std::string why;
    // By name, so that the order of the list does not matter.
    std::vector<std::string> names = gameDataFiles();
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        fnv.add(name);
        if (readDataFile((folder / name).string(), bytes, why)) {
            fnv.add("size " + std::to_string(bytes.size()));
            fnv.add(bytes.data(), bytes.size());
        } else {
            fnv.add("missing");
        }
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fnv.hash));
    return hex;
}
