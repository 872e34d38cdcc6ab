/*
 * Reads a whole regular file into memory, up to a size limit, or gives the reason in words. The
 * path is checked first and the open descriptor again, so the type and size that count belong to
 * the very file being read. Failures go through refuse, which leaves the bytes empty.
 */
#include "platform/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>

namespace {

// Why a file of this type is not read; "" for a regular file.
const char* notRegular(mode_t mode) {
    if (S_ISREG(mode)) return "";
    if (S_ISDIR(mode)) return "a folder, not a file";
    if (S_ISFIFO(mode)) return "a FIFO, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a file";
    if (S_ISSOCK(mode)) return "a socket, not a file";
    return "not a regular file";
}

std::string sizeText(size_t bytes) {
    if (bytes % (size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

// Owns the descriptor, so each return in readDataFile closes it; copying is off because two owners
// would close it twice. A failed open leaves -1, which is not closed.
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

// The reason arrives as a string of its own, so strerror's text is copied before a later call can
// reuse its buffer.
bool refuse(std::vector<uint8_t>& bytes, std::string& why, std::string reason) {
    bytes.clear();
    why = std::move(reason);
    return false;
}

}  // namespace

bool readDataFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& why, size_t maxBytes) {
    bytes.clear();
    // Looked at before opening: opening some devices already does something.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return refuse(bytes, why, std::strerror(errno));
    if (*notRegular(info.st_mode)) return refuse(bytes, why, notRegular(info.st_mode));

    // Non-blocking, in case a FIFO took the file's place since the look.
    const Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) return refuse(bytes, why, std::strerror(errno));
    if (fstat(file.get(), &info) != 0) return refuse(bytes, why, std::strerror(errno));
    if (*notRegular(info.st_mode)) return refuse(bytes, why, notRegular(info.st_mode));
    const std::string tooLarge = "larger than " + sizeText(maxBytes);
    if (info.st_size < 0 || static_cast<uint64_t>(info.st_size) > maxBytes) return refuse(bytes, why, tooLarge);

    // The size is only a hint: the file may grow or shrink while we read.
    bytes.resize(static_cast<size_t>(info.st_size) + 1);
    size_t filled = 0;
    // The buffer starts one byte larger than the file's size: a 10-byte file fills 10 of 11, and
    // the next read returns 0 without any growth.
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > maxBytes) return refuse(bytes, why, tooLarge);
            // Capped at one byte past the limit: with maxBytes 100, a 101st byte proves the file
            // too large and no more is read.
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
