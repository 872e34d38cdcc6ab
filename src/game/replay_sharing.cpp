/*
 * Hands a replay's text to the page where that can share it, and otherwise builds the link and
 * copies it here, with success and failure alike coming back as a line of text to show.
 */
#include "game/replay_sharing.h"

#include "platform/system/page_link.h"
#include "platform/video/clipboard.h"
#include "replay/replay_link.h"

#ifndef ORQ_PAGE_URL
#define ORQ_PAGE_URL ""
#endif

namespace {
constexpr const char* kPublishedPage = ORQ_PAGE_URL;
}

bool replayLinksOffered() { return pageSharesReplays() || *kPublishedPage != '\0'; }

std::string shareReplayAsLink(const std::string& replayText) {
    if (pageSharesReplays()) {
        shareReplayFromPage(replayText, kMaxReplayLinkLength);
        return "";
    }
    if (*kPublishedPage == '\0') return "This build knows no page to link to.";
    return shareReplayLinkTo(kPublishedPage, replayText);
}

std::string shareReplayLinkTo(const std::string& pageUrl, const std::string& replayText) {
    const ReplayLink made = makeReplayLink(pageUrl, replayText);
    // The refusal is shown as it stands, and the clipboard keeps what it held.
    if (!made.ok()) return made.refusal;
    const std::string length = std::to_string(made.link.size()) + " characters";
    if (!copyToClipboard(made.link)) return "The link could not be copied: no clipboard";
    return "Link copied to the clipboard (" + length + ").";
}
