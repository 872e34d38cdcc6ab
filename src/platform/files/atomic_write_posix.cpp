#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/stat.h>

#include "platform/files/atomic_write.h"
#include "platform/files/posix_file_kind.h"

namespace fs = std::filesystem;

namespace {

// The system's own limit on links followed in one path.
constexpr int kMaxLinks = 40;

std::string failure(const fs::path& path, const std::string& why) {
    return "cannot write " + path.string() + ": " + why;
}

// Why a file of this type is never replaced; "" for a regular file.
const char* notReplaceable(mode_t mode) { return notReplaceableBecause(fileKindOf(mode)); }

fs::path folderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

void removeStaleTemps(const fs::path& folder, const std::string& target) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = readdir(dir)) {
        if (!isOurTemporary(entry->d_name, target)) continue;
        const fs::path file = folder / entry->d_name;
        struct stat info {};
        if (lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (now - info.st_mtime > kStaleTempSeconds) ::unlink(file.c_str());
    }
    closedir(dir);
}

// A rename is on the disc only once its folder is.
void flushFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    ::close(fd);
}

bool writeAll(int fd, std::string_view text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            if (wrote == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(wrote);
    }
    return true;
}

// Writes text into a new temporary file beside target, flushed to the disc;
// false with errno set when it could not. temp receives its name.
bool writeTemporary(const fs::path& target, std::string_view text, mode_t mode, std::string& temp) {
    const fs::path folder = folderOf(target);
    removeStaleTemps(folder, target.filename().string());
    // Built piece by piece: GCC 12 warns falsely on the one-expression form.
    std::string hidden = ".";
    hidden += target.filename().string();
    hidden += ".XXXXXX";
    temp = (folder / hidden).string();
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // A full disc may only show when the data is flushed or the file closed;
    // on disc before it takes the name, so a crash cannot leave an empty file behind.
    bool good = writeAll(fd, text) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
    const int savedErrno = errno;
    good = (::close(fd) == 0) && good;
    if (!good) {
        ::unlink(temp.c_str());
        errno = savedErrno;
    }
    return good;
}

// Writes text into a new temporary file beside target and renames it over
// target. mode: the permissions the file gets.
bool replaceWith(const fs::path& target, std::string_view text, mode_t mode, std::string& error) {
    std::string temp;
    if (!writeTemporary(target, text, mode, temp)) {
        error = failure(target, std::strerror(errno));
        return false;
    }
    if (std::rename(temp.c_str(), target.c_str()) == 0) {
        flushFolder(folderOf(target));
        return true;
    }
    const int savedErrno = errno;
    ::unlink(temp.c_str());
    error = failure(target, std::strerror(savedErrno));
    return false;
}

// For a file system without hard links: a rename that fails where the name
// is taken. Where the system has none (the browser's file system), the name
// is claimed by an empty file first and the whole one renamed over it.
bool renameWithoutReplacing(const std::string& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return false;
    ::close(fd);
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    const int savedErrno = errno;
    ::unlink(to.c_str());
    errno = savedErrno;
    return false;
}

// A test stops a new file's write here, between the whole temporary file and
// its taking the name, to kill the process in that window.
void pauseBeforeNaming() {
    const char* ms = std::getenv("ORQ_TEST_PAUSE_BEFORE_NAMING_MS");
    if (!ms) return;
    const long wait = std::strtol(ms, nullptr, 10);
    if (wait > 0) usleep(static_cast<useconds_t>(std::min(wait, 60000L)) * 1000);
}

// What a write would replace: false with the reason when it must not be
// written. exists: whether something is there; mode its permissions.
bool replaceable(const fs::path& path, const fs::path& target, bool& exists, mode_t& mode, std::string& error) {
    struct stat info {};
    exists = lstat(target.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) {
        error = failure(path, std::strerror(errno));
        return false;
    }
    if (exists && *notReplaceable(info.st_mode)) {
        error = failure(path, notReplaceable(info.st_mode));
        return false;
    }
    // A file its owner made read-only is not replaced behind its back.
    if (exists && access(target.c_str(), W_OK) != 0) {
        error = failure(path, std::strerror(errno));
        return false;
    }
    mode = exists ? (info.st_mode & 07777) : 0644;
    struct stat folder {};
    if (stat(folderOf(target).c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
        error = failure(path, "its folder " + folderOf(target).string() + " does not exist");
        return false;
    }
    return true;
}

}  // namespace

bool writeTarget(const fs::path& path, fs::path& target, std::string& error) {
    target = path;
    for (int links = 0;; ++links) {
        struct stat info {};
        if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
        if (links == kMaxLinks) {
            error = failure(path, std::strerror(ELOOP));
            return false;
        }
        std::error_code ec;
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) {
            error = failure(path, ec.message());
            return false;
        }
        target = next.is_absolute() ? next : folderOf(target) / next;
    }
}

bool writeFileAtomically(const fs::path& path, std::string_view text, std::string& error) {
    fs::path target;
    bool exists = false;
    mode_t mode = 0;
    if (!writeTarget(path, target, error) || !replaceable(path, target, exists, mode, error)) return false;
    return replaceWith(target, text, mode, error);
}

NewFile writeNewFileAtomically(const fs::path& path, std::string_view text, std::string& error) {
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0) return NewFile::NameTaken;
    // The name is taken only by the whole file: a link to the written
    // temporary fails if anything took the name meanwhile, so a kill at any
    // moment leaves no file or a whole one.
    std::string temp;
    if (!writeTemporary(path, text, 0644, temp)) {
        error = failure(path, std::strerror(errno));
        return NewFile::Failed;
    }
    pauseBeforeNaming();
    bool linked = ::link(temp.c_str(), path.c_str()) == 0;
    int savedErrno = errno;
    if (!linked && savedErrno != EEXIST) {
        linked = renameWithoutReplacing(temp, path);
        if (!linked && errno == EEXIST) savedErrno = EEXIST;
    }
    ::unlink(temp.c_str());
    if (linked) {
        flushFolder(folderOf(path));
        return NewFile::Written;
    }
    if (savedErrno == EEXIST) return NewFile::NameTaken;
    error = failure(path, std::strerror(savedErrno));
    return NewFile::Failed;
}

bool checkWritable(const fs::path& path, std::string& error) {
    fs::path target;
    bool exists = false;
    mode_t mode = 0;
    if (!writeTarget(path, target, error) || !replaceable(path, target, exists, mode, error)) return false;
    if (access(folderOf(target).c_str(), W_OK | X_OK) != 0) {
        error = failure(path, std::strerror(errno));
        return false;
    }
    return true;
}
