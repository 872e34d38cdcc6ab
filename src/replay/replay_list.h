#pragma once
#include <filesystem>
#include <string>
#include <vector>

// One kept replay as a list shows it, read from its header and its last line
// only, never played.
struct KeptReplay {
    std::filesystem::path path;
    std::string started;   // as the header has it: 2026-12-20T05:03:12Z; "" when it says not
    int frames = 0;        // from its first frame to its last
    int reached = 0;       // as Replay::reached
    bool damaged = false;  // no replay header, or no end line: it cannot be watched
};

// The replays in folder (files named *.replay), newest first by their names,
// which are the moments they were saved. A folder that cannot be read lists none.
std::vector<KeptReplay> listKeptReplays(const std::filesystem::path& folder);
