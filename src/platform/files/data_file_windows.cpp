/*
 * Reads a whole file into memory up to a size limit, or gives the reason why not. readDataFile and
 * checkDataFile pass the same gates in the same order: attributes by name, open, kind by handle,
 * size; the first that fails sets the reason and ends the call. The kind is asked again on the
 * handle because the name may lead elsewhere by the time it is opened.
 */
#include <windows.h>

#include <algorithm>

#include "platform/files/data_file.h"
#include "platform/files/utf16_windows.h"

namespace {

// 67108864 gives "64 MiB"; 1572864 is no whole number of MiB and gives "1572864 bytes"; 0 gives "0
// MiB".
std::string sizeText(size_t bytes) {
    if (bytes % (size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

// Owns the handle and closes it on every return path; a copy would close the same handle twice, so
// copying is ruled out.
class Handle {
public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() {
        if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }

private:
    HANDLE h_;
};

// Returns false so that a caller can refuse in one statement; clearing bytes keeps a half-read
// file from reaching the caller.
bool refuse(std::vector<uint8_t>& bytes, std::string& why, std::string reason) {
    bytes.clear();
    why = std::move(reason);
    return false;
}

// Why what the handle reaches is not read; "" for a file on a disk.
const char* notRegular(HANDLE file) {
    switch (GetFileType(file)) {
        case FILE_TYPE_DISK: break;
        case FILE_TYPE_PIPE: return "a pipe, not a file";
        case FILE_TYPE_CHAR: return "a device, not a file";
        default: return "not a regular file";
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info)) return "not a regular file";
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return "a folder, not a file";
    return "";
}

}  // namespace

bool readDataFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& why, size_t maxBytes) {
    bytes.clear();
    const std::wstring wide = toUtf16(path);
    // Looked at before opening: opening some devices already does something.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return refuse(bytes, why, windowsErrorText(GetLastError()));
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return refuse(bytes, why, "a folder, not a file");

    // In binary, as a whole: Windows has no text mode at this level.
    const Handle file(CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) return refuse(bytes, why, windowsErrorText(GetLastError()));
    if (*notRegular(file.get())) return refuse(bytes, why, notRegular(file.get()));
    LARGE_INTEGER size{};
    const std::string tooLarge = "larger than " + sizeText(maxBytes);
    if (!GetFileSizeEx(file.get(), &size)) return refuse(bytes, why, windowsErrorText(GetLastError()));
    if (size.QuadPart < 0 || static_cast<uint64_t>(size.QuadPart) > maxBytes) return refuse(bytes, why, tooLarge);

    // The size is only a hint: the file may grow or shrink while we read.
    bytes.resize(static_cast<size_t>(size.QuadPart) + 1);
    size_t filled = 0;
    for (;;) {
        // The buffer starts one byte longer than the file, so a file that kept its size ends
        // without a resize. A full buffer means it grew: after a size of 100, 101 filled bytes
        // make room for 101 * 2 + 4096 = 4298. The cap of maxBytes + 1 leaves one byte to show
        // that the limit was passed.
        if (filled == bytes.size()) {
            if (filled > maxBytes) return refuse(bytes, why, tooLarge);
            bytes.resize(std::min(maxBytes + 1, filled * 2 + 4096));
        }
        // ReadFile counts in 32 bits, so one request stops at 1 GiB. It must not be 0 either: got
        // would be 0 too and pass for the end of the file.
        const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - filled, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(file.get(), bytes.data() + filled, want, &got, nullptr)) {
            return refuse(bytes, why, windowsErrorText(GetLastError()));
        }
        if (got == 0) break;
        filled += got;
    }
    if (filled > maxBytes) return refuse(bytes, why, tooLarge);
    bytes.resize(filled);
    return true;
}

// The answer holds for this moment only, as the file can change before it is read. On success why
// keeps its old text.
bool checkDataFile(const std::string& path, std::string& why, size_t maxBytes) {
    const std::wstring wide = toUtf16(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return (why = windowsErrorText(GetLastError()), false);
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return (why = "a folder, not a file", false);
    const Handle file(CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) return (why = windowsErrorText(GetLastError()), false);
    if (*notRegular(file.get())) return (why = notRegular(file.get()), false);
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) return (why = windowsErrorText(GetLastError()), false);
    if (size.QuadPart < 0 || static_cast<uint64_t>(size.QuadPart) > maxBytes) {
        return (why = "larger than " + sizeText(maxBytes), false);
    }
    return true;
}

// Other errors, such as access denied, give false: something may be there that cannot be looked
// at.
bool nothingAt(const std::string& path) {
    if (GetFileAttributesW(toUtf16(path).c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}
