/*
 * Keeps decoded pictures in a static map, keyed by absolute path and pixel size, and lets surfaces
 * share their pixels. loadPicture first collects what a preload has decoded, then compares the
 * file's size and time with the stored entry, and decodes the file itself on a miss. The
 * background task fills only a pending list; the map is changed by the calling side, after waiting
 * for the task. Nothing locks the map, so both public functions belong on one thread.
 */
#include "platform/video/picture_cache.h"

#include <filesystem>
#include <map>
#include <system_error>
#include <tuple>
#include <utility>

#include "platform/files/data_file.h"
#include "platform/files/path_text.h"
#include "platform/system/background_task.h"
#include "platform/video/bmp.h"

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

// What the cache knows a file by; false when it cannot be learnt.
bool identify(const std::string& path, int width, int height, Key& key, Entry& entry) {
    std::error_code ec, sizeEc, timeEc;
    const std::filesystem::path file = pathFromText(path);
    key = Key{std::filesystem::absolute(file, ec), width, height};
    entry.size = std::filesystem::file_size(file, sizeEc);
    entry.modified = std::filesystem::last_write_time(file, timeEc);
    return !ec && !sizeEc && !timeEc;
}

using Preloaded = std::vector<std::pair<Key, Entry>>;

struct Preloading {
    BackgroundTask task;
    Preloaded decoded;  // the task's until it has run
};

Preloading& preloading() {
    static Preloading pending;
    return pending;
}

Preloaded decodeAll(const std::vector<PictureFile>& pictures) {
    Preloaded decoded;
    std::vector<uint8_t> bytes;
    for (const PictureFile& p : pictures) {
        Key key;
        Entry entry;
        // Known by size and time from before the reading: a file changed
        // meanwhile is read again by loadPicture.
        if (!identify(p.path, p.width, p.height, key, entry)) continue;
        std::string why;
        entry.picture = Surface(p.width, p.height);
        // The two calls report in opposite senses: false from readDataFile and true from decodeBmp
        // both leave the picture out.
        if (!readDataFile(p.path, bytes, why) || decodeBmp(bytes, entry.picture)) continue;
        decoded.emplace_back(std::move(key), std::move(entry));
    }
    return decoded;
}

// The wait must come first, as the task writes the list that is emptied here. For a key already
// cached the newer entry wins.
void takePreloaded() {
    Preloading& pending = preloading();
    pending.task.wait();
    for (auto& [key, entry] : pending.decoded) cache().insert_or_assign(std::move(key), std::move(entry));
    pending.decoded.clear();
}

}  // namespace

void preloadPictures(std::vector<PictureFile> pictures) {
    // An earlier batch is collected before its list is handed to a new task, whose assignment
    // would replace it.
    takePreloaded();
    Preloading& pending = preloading();
    pending.task =
        BackgroundTask([&pending, pictures = std::move(pictures)] { pending.decoded = decodeAll(pictures); });
}

bool loadPicture(const std::string& path, Surface& into) {
    takePreloaded();
    Key key;
    Entry now;
    if (!identify(path, into.width(), into.height(), key, now)) return loadBmp(path, into);  // reports the failure

    auto found = cache().find(key);
    if (found != cache().end() && found->second.size == now.size && found->second.modified == now.modified) {
        return into.sharePixels(found->second.picture);
    }
    // Decoded into a surface of its own, so a failure leaves the caller's pixels alone.
    now.picture = Surface(into.width(), into.height());
    if (!loadBmp(path, now.picture)) {
        // The file no longer matches this entry, so its old pixels are dropped.
        if (found != cache().end()) cache().erase(found);
        return false;
    }
    Entry& entry = cache()[key] = std::move(now);
    return into.sharePixels(entry.picture);
}
