#include "replay/replay_store.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <utility>
#include <vector>

#include "platform/files/path_text.h"
#include "platform/files/text_form.h"
#include "platform/files/user_folders.h"
#include "platform/system/player_notes.h"
#include "platform/system/printable.h"
#include "platform/system/process.h"

namespace fs = std::filesystem;

namespace {

// Plays of one second that can be told apart by their names' numbers.
constexpr int kMaxSameSecond = 999;

std::string formatUtc(std::time_t when, const char* pattern) {
    const std::tm parts = utcTime(when);
    char text[64];
    std::strftime(text, sizeof text, pattern, &parts);
    return text;
}

// The files this store wrote: the time stamp, and a number when two plays
// ended in the same second.
const std::regex& ourName() {
    static const std::regex name(R"((\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d)(?:-(\d{1,6}))?\.replay)");
    return name;
}

}  // namespace

fs::path defaultReplayFolder() {
    const fs::path folder = userFolder(UserFolder::Data);
    return folder.empty() ? folder : folder / "replays";
}

std::string replayFileName(std::time_t when) { return formatUtc(when, "%Y-%m-%d_%H-%M-%S") + ".replay"; }
std::string replayTimeStamp(std::time_t when) { return formatUtc(when, "%Y-%m-%dT%H:%M:%SZ"); }

void ReplayStore::complain(const std::string& why) {
    if (complained_) return;
    complained_ = true;
    notePlayer("This play's replay is not kept", "this play's replay is not kept: " + why);
}

fs::path ReplayStore::add(const std::string& text, std::time_t when) {
    if (!enabled()) return {};
    std::error_code ec;
    std::string error;
    if (!makeUserFolder(folder_, error)) {
        complain(printable(error));
        return {};
    }
    // Another game with the same home may finish a play in the same second:
    // each name is taken with O_EXCL, so neither overwrites the other.
    const std::string stored = encodeText(text, newTextForm());
    const std::string name = replayFileName(when);
    const std::string stem = name.substr(0, name.size() - std::string_view(".replay").size());
    fs::path path;
    for (int n = 1;; ++n) {
        if (n > kMaxSameSecond) {
            complain("every name for this second is taken in " + printable(pathText(folder_)));
            return {};
        }
        path = folder_ / (n == 1 ? name : stem + "-" + std::to_string(n) + ".replay");
        const NewFile written = writeNewFileAtomically(path, stored, error);
        if (written == NewFile::Written) break;
        if (written == NewFile::Failed) {
            complain(printable(error));
            return {};
        }
    }

    // Oldest first: by time stamp, then by number.
    std::vector<std::pair<std::pair<std::string, int>, fs::path>> kept;
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        std::smatch m;
        const std::string file = pathText(entry.path().filename());
        if (!std::regex_match(file, m, ourName()) || !entry.is_regular_file(ec)) continue;
        kept.push_back({{m[1].str(), m[2].matched ? std::stoi(m[2].str()) : 1}, entry.path()});
    }
    std::sort(kept.begin(), kept.end());
    for (size_t i = 0; i + static_cast<size_t>(keep_) < kept.size(); ++i) fs::remove(kept[i].second, ec);
    return path;
}
