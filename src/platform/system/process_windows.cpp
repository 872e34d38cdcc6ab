#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/files/utf16_windows.h"
#include "platform/system/process.h"

std::filesystem::path runningProgram() {
    // Paths may pass MAX_PATH: grow until the name fits.
    std::vector<wchar_t> name(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (n == 0) return {};
        if (n < name.size()) return std::filesystem::path(std::wstring(name.data(), n));
        name.resize(name.size() * 2);
    }
}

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

std::FILE* openOutputFile(const std::string& name, std::string& why) {
    // Binary: LF line ends, as on every platform.
    std::FILE* out = _wfopen(toUtf16(name).c_str(), L"wb");
    if (!out) why = std::strerror(errno);
    return out;
}

std::tm utcTime(std::time_t when) {
    std::tm parts{};
    gmtime_s(&parts, &when);
    return parts;
}
