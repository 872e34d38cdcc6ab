#pragma once
#include <string>

// "Share as a link" for a kept replay. In the browser the page makes the
// link to itself; on the desktop the link goes to where the page is
// published, which the build is told (ORQ_PAGE_URL); a build not told
// offers no link.

// Whether the Replays page offers "Share as a link".
bool replayLinksOffered();

// Shares a replay's text as a link. In the browser the page packs it, copies
// it and says so, and this returns "". On the desktop the link is made and
// copied here; the line returned says so, with the link's length, or why
// there is none.
std::string shareReplayAsLink(const std::string& replayText);

// The desktop's half, on the page's address: the line the player is shown.
std::string shareReplayLinkTo(const std::string& pageUrl, const std::string& replayText);
