#include "platform/atomic_write.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

bool writeFileAtomically(const std::filesystem::path& path, std::string_view text, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot make " + folder.string() + ": " + ec.message();
        return false;
    }
    // Built piece by piece: GCC 12 warns falsely on the one-expression form.
    std::string hidden = ".";
    hidden += path.filename().string();
    hidden += ".XXXXXX";
    std::string temp = (folder / hidden).string();
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot write in " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    bool good = true;
    while (good && done < text.size()) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        good = wrote > 0;
        if (good) done += static_cast<size_t>(wrote);
    }
    // A full disc may only show when the data is flushed or the file closed;
    // on disc before the rename, so a crash cannot leave an empty file behind.
    good = good && fchmod(fd, 0644) == 0 && fsync(fd) == 0;
    const int savedErrno = errno;
    good = (::close(fd) == 0) && good;
    if (good && std::rename(temp.c_str(), path.c_str()) == 0) return true;
    error = "cannot write " + path.string() + ": " + std::strerror(good ? errno : savedErrno);
    ::unlink(temp.c_str());
    return false;
}
