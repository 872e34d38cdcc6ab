#include <fcntl.h>
#include <io.h>

#include "platform/standard_output.h"

std::FILE* takeStandardOutput() {
    std::fflush(stdout);
    const int fd = _dup(_fileno(stdout));
    if (fd < 0) return nullptr;
    // Binary: the C library's text mode would write CRLF.
    _setmode(fd, _O_BINARY);
    std::FILE* out = _fdopen(fd, "wb");
    if (!out) {
        _close(fd);
        return nullptr;
    }
    _dup2(_fileno(stderr), _fileno(stdout));
    return out;
}
