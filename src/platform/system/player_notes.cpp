#include "platform/system/player_notes.h"

#include <cstdio>
#include <deque>
#include <mutex>
#include <set>

namespace {

// Music is refused on the audio's own thread: the list is shared.
struct Notes {
    std::mutex lock;
    std::set<std::string> said;
    std::deque<std::string> waiting;
};

Notes& notes() {
    static Notes n;
    return n;
}

}  // namespace

void notePlayer(const std::string& text) {
    Notes& n = notes();
    const std::lock_guard<std::mutex> hold(n.lock);
    if (!n.said.insert(text).second) return;
    std::fprintf(stderr, "orq: %s\n", text.c_str());
    n.waiting.push_back(text);
}

std::optional<std::string> nextPlayerNote() {
    Notes& n = notes();
    const std::lock_guard<std::mutex> hold(n.lock);
    if (n.waiting.empty()) return std::nullopt;
    std::string text = std::move(n.waiting.front());
    n.waiting.pop_front();
    return text;
}
