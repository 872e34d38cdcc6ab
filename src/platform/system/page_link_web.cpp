// share.js does the page's part; the game waits for the player's choice
// handing the browser its turn, as every wait of the page does.
#include <emscripten.h>

#include "platform/system/page_link.h"

namespace {

constexpr unsigned kChoiceWaitMs = 50;
// What share.js sets Module.replayChoice to.
constexpr int kChoicePending = 0;
constexpr int kChoiceWatchAgain = 2;

EM_JS(void, orqShowPageNote, (const char* text), {
    if (Module["showNote"])
        Module["showNote"](UTF8ToString(text));
    else
        console.warn(UTF8ToString(text));
});
EM_JS(int, orqAskAfterReplay, (), {
    if (!Module["askAfterReplay"]) return 0;
    Module["replayChoice"] = 0;
    Module["askAfterReplay"]();
    return 1;
});
EM_JS(int, orqReplayChoice, (), { return Module["replayChoice"] | 0; });
EM_JS(void, orqShareReplay, (const char* text, int maxLength), {
    if (Module["shareReplay"]) Module["shareReplay"](UTF8ToString(text), maxLength);
});

}  // namespace

void showPageNote(const std::string& line) { orqShowPageNote(line.c_str()); }

bool pageAsksToWatchAgain() {
    if (!orqAskAfterReplay()) return false;
    int choice = kChoicePending;
    while ((choice = orqReplayChoice()) == kChoicePending) emscripten_sleep(kChoiceWaitMs);
    return choice == kChoiceWatchAgain;
}

bool pageSharesReplays() { return true; }

void shareReplayFromPage(const std::string& replayText, size_t maxLinkLength) {
    orqShareReplay(replayText.c_str(), static_cast<int>(maxLinkLength));
}
