#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "platform/files/data_file.h"
#include "platform/files/file_rules.h"
#include "platform/files/posix_file_kind.h"

namespace {

// Why a file of this type is not read; "" for a regular file.
const char* notRegular(mode_t mode) { return notReadableBecause(fileKindOf(mode)); }

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

bool refuse(std::vector<uint8_t>& bytes, std::string& why, std::string reason) {
    bytes.clear();
    why = std::move(reason);
    return false;
}

// The file opened for reading after the look, or -1 with why set.
int openRegularFile(const std::string& path, std::string& why, size_t maxBytes, off_t& size) {
    // Looked at before opening: opening some devices already does something.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return why = std::strerror(errno), -1;
    if (*notRegular(info.st_mode)) return why = notRegular(info.st_mode), -1;

    // Non-blocking, in case a FIFO took the file's place since the look.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return why = std::strerror(errno), -1;
    if (fstat(fd, &info) != 0) {
        why = std::strerror(errno);
    } else if (*notRegular(info.st_mode)) {
        why = notRegular(info.st_mode);
    } else if (info.st_size < 0 || static_cast<uint64_t>(info.st_size) > maxBytes) {
        why = "larger than " + sizeText(maxBytes);
    } else {
        size = info.st_size;
        return fd;
    }
    close(fd);
    return -1;
}

}  // namespace

bool checkDataFile(const std::string& path, std::string& why, size_t maxBytes) {
    off_t size = 0;
    const Descriptor file(openRegularFile(path, why, maxBytes, size));
    return file.get() >= 0;
}

bool readDataFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& why, size_t maxBytes) {
    bytes.clear();
    off_t size = 0;
    const Descriptor file(openRegularFile(path, why, maxBytes, size));
    if (file.get() < 0) return false;
    const std::string tooLarge = "larger than " + sizeText(maxBytes);

    // The size is only a hint: the file may grow or shrink while we read.
    bytes.resize(static_cast<size_t>(size) + 1);
    size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > maxBytes) return refuse(bytes, why, tooLarge);
            bytes.resize(std::min(maxBytes + 1, filled * 2 + 4096));
        }
        const ssize_t got = read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            return refuse(bytes, why, std::strerror(errno));
        }
        if (got == 0) break;
        filled += static_cast<size_t>(got);
    }
    if (filled > maxBytes) return refuse(bytes, why, tooLarge);
    bytes.resize(filled);
    return true;
}

bool nothingAt(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
}
