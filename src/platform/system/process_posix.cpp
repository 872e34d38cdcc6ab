/*
 * Answers the process questions with POSIX calls, working on file descriptors first and wrapping
 * them in C streams.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/system/process.h"

std::filesystem::path runningProgram() {
    std::error_code ec;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) program.clear();
    return program;
}

std::FILE* takeStandardOutput() {
    // Text still buffered must leave before descriptor 1 is pointed at standard error, or it would
    // come out there.
    std::fflush(stdout);
    std::FILE* out = fdopen(dup(STDOUT_FILENO), "w");
    dup2(STDERR_FILENO, STDOUT_FILENO);
    return out;
}

std::FILE* openOutputFile(const std::string& name, std::string& why) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        // ENXIO is how a non-blocking, write-only open reports a FIFO without a reader.
        why = errno == ENXIO ? "a FIFO that nobody reads" : std::strerror(errno);
        return nullptr;
    }
    // Written as any file from here on: a reader that is slow makes us wait.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* out = fdopen(fd, "w");
    if (!out) {
        // Read before close, which may change errno.
        why = std::strerror(errno);
        ::close(fd);
    }
    return out;
}

std::tm utcTime(std::time_t when) {
    std::tm parts{};
    gmtime_r(&when, &parts);
    return parts;
}
