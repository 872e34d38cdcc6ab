/*
 * Keeps decoded pictures for the life of the process, keyed by absolute path and target size.
 * loadPicture compares the file's size and modification time with the kept entry, shares its
 * pixels on a match, and otherwise decodes the file and replaces the entry.
 */
#include "platform/picture_cache.h"

#include <filesystem>
#include <map>
#include <tuple>

#include "platform/bmp.h"
#include "platform/path_text.h"

namespace {

struct Key {
    std::filesystem::path path;  // absolute, so a change of working folder cannot alias two files
    int width;
    int height;
    bool operator<(const Key& o) const { return std::tie(path, width, height) < std::tie(o.path, o.width, o.height); }
};

struct Entry {
    uintmax_t size = 0;
    std::filesystem::file_time_type modified;
    Surface picture;
};

std::map<Key, Entry>& cache() {
    static std::map<Key, Entry> pictures;
    return pictures;
}

}  // namespace

bool loadPicture(const std::string& path, Surface& into) {
    std::error_code ec, sizeEc, timeEc;
    const std::filesystem::path file = pathFromText(path);
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    const uintmax_t size = std::filesystem::file_size(file, sizeEc);
    const std::filesystem::file_time_type modified = std::filesystem::last_write_time(file, timeEc);
    if (ec || sizeEc || timeEc) return loadBmp(path, into);  // reports the failure

    const Key key{absolute, into.width(), into.height()};
    auto found = cache().find(key);
    if (found != cache().end() && found->second.size == size && found->second.modified == modified) {
        return into.sharePixels(found->second.picture);
    }
    // Decoded apart, so a failed read leaves into as it was. Size and time were taken before the
    // read: if the file changes meanwhile, its entry no longer matches and the next load reads it
    // again.
    Surface decoded(into.width(), into.height());
    if (!loadBmp(path, decoded)) {
        if (found != cache().end()) cache().erase(found);
        return false;
    }
    Entry& entry = cache()[key];
    entry.size = size;
    entry.modified = modified;
    entry.picture = decoded;
    return into.sharePixels(entry.picture);
}
