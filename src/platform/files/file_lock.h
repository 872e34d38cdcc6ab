#pragma once
#include <filesystem>

// An advisory lock that games on one home take around a read-modify-write of
// a shared file, so one's change is never written over with what the other
// read before it (flock on POSIX, LockFileEx on Windows). The lock is held on
// a file of its own beside the shared one, which is replaced by each write:
// ".NAME.lock", made when missing and left in place.
class FileLock {
public:
    // Takes the lock of file, waiting for another holder up to kFileLockWaitMs;
    // held() is false when it could not be had (no folder, a holder that
    // stays), and the caller goes on without it.
    explicit FileLock(const std::filesystem::path& file);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return held_; }

private:
    long long handle_ = -1;  // the open lock file (a descriptor, or a Windows HANDLE)
    bool held_ = false;
};

// How long a save waits for another game's save to end.
constexpr int kFileLockWaitMs = 2000;

// The lock file of file: ".NAME.lock" in its folder.
std::filesystem::path lockFileOf(const std::filesystem::path& file);
