#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>

#include "platform/files/file_lock.h"

namespace {
constexpr int kRetryMs = 5;
}

std::filesystem::path lockFileOf(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    // Built piece by piece: GCC 12 warns falsely on the one-expression form.
    std::string name = ".";
    name += file.filename().string();
    name += ".lock";
    return folder / name;
}

FileLock::FileLock(const std::filesystem::path& file) {
    const int fd = ::open(lockFileOf(file).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) return;
    handle_ = fd;
    // Only a regular file: a FIFO or device put in its place is not waited on.
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return;
    for (int waited = 0;; waited += kRetryMs) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
            return;
        }
        if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= kFileLockWaitMs) return;
        usleep(kRetryMs * 1000);
    }
}

FileLock::~FileLock() {
    if (handle_ < 0) return;
    // Closing the descriptor lets the lock go.
    ::close(static_cast<int>(handle_));
}
