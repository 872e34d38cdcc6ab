/*
 * Builds the list of saved replays without parsing them in full. listKeptReplays collects the
 * files and sorts them, then summary reads each one whole but looks only at the header lines and
 * the last line with text. A file that cannot be read or fails these checks stays in the list,
 * marked damaged.
 */
#include "replay/replay_list.h"

#include <algorithm>
#include <string_view>

#include "platform/files/data_file.h"
#include "platform/files/path_text.h"
#include "replay/replay_file.h"

namespace {

// The views point into text, so its bytes must outlive them. Blank lines are kept, but a final
// newline adds no extra one.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        out.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return out;
}

// The whole number that starts text (after the word and a space), or -1.
int numberAfter(std::string_view line, std::string_view word) {
    if (line.substr(0, word.size() + 1) != std::string(word) + " ") return -1;
    line.remove_prefix(word.size() + 1);
    int n = 0;
    std::size_t i = 0;
    // The bound on n stops the loop at 999999999 at the latest, which fits an int; digits after
    // that are ignored.
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9' && n < 100000000; ++i) n = n * 10 + (line[i] - '0');
    return i == 0 ? -1 : n;
}

KeptReplay summary(const std::filesystem::path& path) {
    KeptReplay r;
    r.path = path;
    std::vector<uint8_t> bytes;
    std::string why;
    if (!readDataFile(pathText(path), bytes, why, kMaxReplayBytes)) {
        r.damaged = true;
        return r;
    }
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // A UTF-8 byte order mark would make the first line differ from kReplayMagic and the replay
    // count as damaged.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const auto all = lines(text);
    int from = -1, end = -1;
    // The header, up to the first line of input.
    for (std::string_view line : all) {
        if (line.substr(0, 2) == "k ") break;
        if (line.substr(0, 8) == "started ") r.started = std::string(line.substr(8));
        if (from < 0) from = numberAfter(line, "from");
    }
    // The end line: the last that is not empty.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (it->empty()) continue;
        end = numberAfter(*it, "end");
        // at + 1 skips the leading space, so that numberAfter finds its word at the start; its -1
        // for no number becomes 0.
        if (const auto at = it->find(" reached "); at != std::string_view::npos) {
            r.reached = std::max(0, numberAfter(it->substr(at + 1), "reached"));
        }
        break;
    }
    // A missing end line leaves end at -1, below any valid from, so the last test catches that
    // too.
    r.damaged = all.empty() || all.front() != kReplayMagic || from < 0 || end < from;
    if (!r.damaged) r.frames = end - from;
    return r;
}

}  // namespace

std::vector<KeptReplay> listKeptReplays(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), done; !ec && it != done; it.increment(ec)) {
        if (it->path().extension() == ".replay" && it->is_regular_file(ec)) files.push_back(it->path());
    }
    // By name without ".replay": "...-12-2", the second play saved in that second, comes before "...-12".
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.stem() > b.stem(); });
    std::vector<KeptReplay> out;
    for (const auto& f : files) out.push_back(summary(f));
    return out;
}
