/*
 * Holds the wording and name rules that the platform file code shares. A FileKind is turned into a
 * reason, where an empty string means no objection, and a file name is tested against the pattern
 * of temporary files.
 */
#include "platform/files/file_rules.h"

#include <cctype>

const char* notReadableBecause(FileKind kind) {
    switch (kind) {
        case FileKind::Regular: return "";
        case FileKind::Folder: return "a folder, not a file";
        case FileKind::Fifo: return "a FIFO, not a file";
        case FileKind::Device: return "a device, not a file";
        case FileKind::Socket: return "a socket, not a file";
        case FileKind::Other: break;
    }
    return "not a regular file";
}

const char* notReplaceableBecause(FileKind kind) {
    switch (kind) {
        case FileKind::Regular: return "";
        case FileKind::Folder: return "it is a folder, not a file";
        case FileKind::Fifo: return "it is a FIFO, not a file";
        case FileKind::Device: return "it is a device, not a file";
        case FileKind::Socket: return "it is a socket, not a file";
        case FileKind::Other: break;
    }
    return "it is not a regular file";
}

std::string sizeText(size_t bytes) {
    if (bytes % (size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

namespace {

bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

// For target "a", ".a.Ab12Cd" has 9 characters, the least allowed: the dot at index 2 parts the
// name from the suffix, and the middle is "a".
bool isOurTemporary(std::string_view name, std::string_view target) {
    if (name.size() < 3 + kTempSuffix || name[0] != '.' || name[name.size() - kTempSuffix - 1] != '.') return false;
    // The cast matters: isalnum is undefined for a negative char, which a non-ASCII byte can be.
    for (char c : name.substr(name.size() - kTempSuffix)) {
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    }
    const std::string_view of = name.substr(1, name.size() - kTempSuffix - 2);
    return of == target || endsWith(of, ".replay") || endsWith(of, ".ini");
}
