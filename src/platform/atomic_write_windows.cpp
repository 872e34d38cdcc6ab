#include <windows.h>

#include <atomic>

#include "platform/atomic_write.h"
#include "platform/path_text.h"
#include "platform/utf16_windows.h"

namespace {

// A name no other writer in this or another process picks at the same time.
std::wstring temporaryName(const std::filesystem::path& path) {
    static std::atomic<unsigned> count{0};
    return L"." + path.filename().wstring() + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(count++) + L".tmp";
}

}  // namespace

bool writeFileAtomically(const std::filesystem::path& path, std::string_view text, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot make " + pathText(folder) + ": " + ec.message();
        return false;
    }
    const fs::path temp = folder / temporaryName(path);
    HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = "cannot write in " + pathText(folder) + ": " + windowsErrorText(GetLastError());
        return false;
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
    // On disc before the rename, so a crash cannot leave an empty file behind.
    good = good && FlushFileBuffers(file);
    DWORD why = good ? 0 : GetLastError();
    good = CloseHandle(file) && good;
    if (good && MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return true;
    }
    if (why == 0) why = GetLastError();
    error = "cannot write " + pathText(path) + ": " + windowsErrorText(why);
    DeleteFileW(temp.c_str());
    return false;
}
