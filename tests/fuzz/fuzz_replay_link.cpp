// A replay link's reading, and the replay reader on what it unpacks. The
// first byte picks what the rest is:
//   'f'   the link's fragment as typed (base64url and all);
//   't'   a replay's text, packed by the game, which must read back the same;
//   else  the packed bytes themselves, written into a link.
// Whatever a link unpacks to stays within the reader's size and goes on to
// the replay reader's checks (replay_checks.h).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "replay/replay_link.h"
#include "replay_checks.h"

namespace {
constexpr std::string_view kPage = "https://example.org/orq/index.html";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::span<const uint8_t> rest(data + 1, size - 1);
    const std::string_view restText(reinterpret_cast<const char*>(rest.data()), rest.size());
    std::string link = std::string(kPage) + std::string(kReplayLinkMark);
    if (data[0] == 'f') {
        link += restText;
    } else if (data[0] == 't') {
        const ReplayLink made = makeReplayLink(kPage, restText);
        if (!made.ok()) {
            if (made.refusal.empty() || !made.link.empty()) __builtin_trap();
            return 0;
        }
        link = made.link;
    } else {
        link += base64UrlEncode(rest);
    }
    std::string text, error;
    if (!replayTextFromLink(link, text, error)) {
        if (error.empty() || !text.empty()) __builtin_trap();
        if (data[0] == 't') __builtin_trap();  // a link the game made reads back
        return 0;
    }
    if (text.size() > kMaxReplayBytes) __builtin_trap();
    if (data[0] == 't' && text != restText) __builtin_trap();
    checkReplayText(text);
    return 0;
}
