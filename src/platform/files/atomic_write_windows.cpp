#include <windows.h>

#include <atomic>

#include "platform/files/atomic_write.h"
#include "platform/files/path_text.h"
#include "platform/files/utf16_windows.h"

namespace {

// A name no other writer in this or another process picks at the same time.
std::wstring temporaryName(const std::filesystem::path& path) {
    static std::atomic<unsigned> count{0};
    return L"." + path.filename().wstring() + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(count++) + L".tmp";
}

// Why what is at path is not written over; "" for nothing or a regular file.
std::string notReplaceable(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return "";
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "it is a folder, not a file";
    if (attributes & FILE_ATTRIBUTE_READONLY) return "it is read-only";
    return "";
}

// Writes text into a new temporary file in path's folder and moves it to
// path: over what is there when replace, else only where nothing is.
NewFile writeThroughTemporary(const std::filesystem::path& path, std::string_view text, bool replace,
                              std::string& error) {
    namespace fs = std::filesystem;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (const std::string why = notReplaceable(path); !why.empty()) {
        error = "cannot write " + pathText(path) + ": " + why;
        return NewFile::Failed;
    }
    const fs::path temp = folder / temporaryName(path);
    HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = "cannot write in " + pathText(folder) + ": " + windowsErrorText(GetLastError());
        return NewFile::Failed;
    }
    // Bytes as they are: no text mode turns the line ends into CRLF.
    size_t done = 0;
    bool good = true;
    while (good && done < text.size()) {
        const DWORD want = static_cast<DWORD>(std::min<size_t>(text.size() - done, 1u << 30));
        DWORD wrote = 0;
        good = WriteFile(file, text.data() + done, want, &wrote, nullptr) && wrote > 0;
        done += wrote;
    }
    // On disc before the move, so a crash cannot leave an empty file behind.
    good = good && FlushFileBuffers(file);
    DWORD why = good ? 0 : GetLastError();
    good = CloseHandle(file) && good;
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (good && MoveFileExW(temp.c_str(), path.c_str(), flags)) return NewFile::Written;
    if (why == 0) why = GetLastError();
    DeleteFileW(temp.c_str());
    if (!replace && (why == ERROR_ALREADY_EXISTS || why == ERROR_FILE_EXISTS)) return NewFile::NameTaken;
    error = "cannot write " + pathText(path) + ": " + windowsErrorText(why);
    return NewFile::Failed;
}

}  // namespace

bool writeFileAtomically(const std::filesystem::path& path, std::string_view text, std::string& error) {
    return writeThroughTemporary(path, text, true, error) == NewFile::Written;
}

NewFile writeNewFileAtomically(const std::filesystem::path& path, std::string_view text, std::string& error) {
    return writeThroughTemporary(path, text, false, error);
}

// Windows programs hardly meet symbolic links: a write lands where it is aimed.
bool writeTarget(const std::filesystem::path& path, std::filesystem::path& target, std::string&) {
    target = path;
    return true;
}

bool checkWritable(const std::filesystem::path& path, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = "cannot write " + pathText(path) + ": there is no folder " + pathText(fs::absolute(folder));
        return false;
    }
    if (const std::string why = notReplaceable(path); !why.empty()) {
        error = "cannot write " + pathText(path) + ": " + why;
        return false;
    }
    // A folder's permissions say little on Windows: a file made there, and
    // taken away on closing, says whether the file will be.
    const std::wstring probe = (folder / temporaryName(path)).wstring();
    const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = "cannot write " + pathText(path) + ": " + windowsErrorText(GetLastError());
        return false;
    }
    CloseHandle(file);
    return true;
}
