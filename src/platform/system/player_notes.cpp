/*
 * Filters repeated notes, printing new ones at once and queueing their short form until the window
 * asks, all under one lock.
 */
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
    std::set<std::string> shown;
    std::deque<std::string> waiting;
};

Notes& notes() {
    static Notes n;
    return n;
}

}  // namespace

void notePlayer(const std::string& shown, const std::string& said) {
    Notes& n = notes();
    const std::lock_guard<std::mutex> hold(n.lock);
    if (n.said.insert(said).second) std::fprintf(stderr, "orq: %s\n", said.c_str());
    // Checked apart from said: two files failing with the same short words give two printed lines
    // but one queued note.
    if (n.shown.insert(shown).second) n.waiting.push_back(shown);
}

std::optional<std::string> nextPlayerNote() {
    Notes& n = notes();
    const std::lock_guard<std::mutex> hold(n.lock);
    if (n.waiting.empty()) return std::nullopt;
    std::string text = std::move(n.waiting.front());
    // The text stays in shown, so it is not queued again.
    n.waiting.pop_front();
    return text;
}
