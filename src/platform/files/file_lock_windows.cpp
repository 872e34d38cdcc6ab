/*
 * Takes the lock by trying again and again without blocking, so the wait can be given up. The
 * constructor opens the lock file and locks one byte of it; the destructor unlocks that byte and
 * closes the handle.
 */
#include <windows.h>

#include "platform/files/file_lock.h"

namespace {
constexpr DWORD kRetryMs = 5;
}

std::filesystem::path lockFileOf(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    return folder / (L"." + file.filename().wstring() + L".lock");
}

FileLock::FileLock(const std::filesystem::path& file) {
    HANDLE h = CreateFileW(lockFileOf(file).c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    // Kept before the lock is tried, so the destructor closes the file even when the lock is not
    // had.
    handle_ = reinterpret_cast<long long>(h);
    // With 5 and 2000 ms this makes up to 401 tries with 400 sleeps between them.
    for (DWORD waited = 0;; waited += kRetryMs) {
        // The zeroed offset names byte 0; the unlock must name the same range.
        OVERLAPPED at{};
        if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
            held_ = true;
            return;
        }
        if (GetLastError() != ERROR_LOCK_VIOLATION || waited >= static_cast<DWORD>(kFileLockWaitMs)) return;
        Sleep(kRetryMs);
    }
}

FileLock::~FileLock() {
    if (handle_ == -1) return;
    HANDLE h = reinterpret_cast<HANDLE>(handle_);
    if (held_) {
        OVERLAPPED at{};
        UnlockFileEx(h, 0, 1, 0, &at);
    }
    CloseHandle(h);
}
