#include "platform/picture_cache.h"

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <tuple>

#include "platform/bmp.h"

namespace {

struct Key {
    std::string path;  // absolute, so a change of working folder cannot alias two files
    int width;
    int height;
    bool operator<(const Key& o) const { return std::tie(path, width, height) < std::tie(o.path, o.width, o.height); }
};

struct Entry {
    off_t size = 0;
    timespec modified{};
    Surface picture;
};

std::map<Key, Entry>& cache() {
    static std::map<Key, Entry> pictures;
    return pictures;
}

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

bool loadPicture(const std::string& path, Surface& into) {
    struct stat info {};
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec || ::stat(path.c_str(), &info) != 0) return loadBmp(path, into);  // reports the failure

    const Key key{absolute.string(), into.width(), into.height()};
    auto found = cache().find(key);
    if (found != cache().end() && found->second.size == info.st_size && sameTime(found->second.modified, info.st_mtim)) {
        return into.sharePixels(found->second.picture);
    }
    Surface decoded(into.width(), into.height());
    if (!loadBmp(path, decoded)) {
        if (found != cache().end()) cache().erase(found);
        return false;
    }
    Entry& entry = cache()[key];
    entry.size = info.st_size;
    entry.modified = info.st_mtim;
    entry.picture = decoded;
    return into.sharePixels(entry.picture);
}
