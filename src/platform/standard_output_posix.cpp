/*
 * Standard output is duplicated before standard error replaces it, so the returned stream keeps
 * the original destination.
 */
#include <unistd.h>

#include "platform/standard_output.h"

std::FILE* takeStandardOutput() {
    std::fflush(stdout);
    const int fd = dup(STDOUT_FILENO);
    if (fd < 0) return nullptr;
    std::FILE* out = fdopen(fd, "w");
    if (!out) {
        close(fd);
        return nullptr;
    }
    dup2(STDERR_FILENO, STDOUT_FILENO);
    return out;
}
