#pragma once
#include <ctime>
#include <filesystem>
#include <string>

#include "platform/files/atomic_write.h"

// Where the game keeps the last plays: $XDG_DATA_HOME/orq/replays, by default
// ~/.local/share/orq/replays (on Windows %APPDATA%\ORQ\replays). Empty when
// neither is known.
std::filesystem::path defaultReplayFolder();

// "2026-12-20_05-03-12.replay" for that moment, in UTC.
std::string replayFileName(std::time_t when);
// The moment as written in a replay's header: 2026-12-20T05:03:12Z.
std::string replayTimeStamp(std::time_t when);

// The last few plays, one file each, named by when they were recorded. A
// failure to keep one (full disc, folder not writable) costs that replay and
// is said once on standard error; the game goes on.
class ReplayStore {
public:
    // keep 0 keeps nothing and writes nothing.
    ReplayStore(std::filesystem::path folder, int keep) : folder_(std::move(folder)), keep_(keep) {}

    // Writes the replay and then removes the oldest beyond the number to keep.
    // Returns the file written, or empty.
    std::filesystem::path add(const std::string& text, std::time_t when);
    bool enabled() const { return keep_ > 0 && !folder_.empty(); }

private:
    void complain(const std::string& why);

    std::filesystem::path folder_;
    int keep_;
    bool complained_ = false;
};
