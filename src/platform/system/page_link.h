#pragma once
#include <cstddef>
#include <string>

// What the web page does around replay links (packaging/web/share.js).
// Outside a browser there is no page: nothing is shown, nothing is asked.

// A line the page shows over the picture for a while: a link it was opened
// with and cannot play.
void showPageNote(const std::string& line);

// After the replay of the link the page was opened with: the page offers
// "Play it yourself" and "Watch again" and waits for the player's choice.
// True to watch it again.
bool pageAsksToWatchAgain();

// Whether the page makes replay links itself: in the browser, which knows
// its own address.
bool pageSharesReplays();

// The page packs the replay's text into a link to itself, copies it to the
// clipboard and says so, or says it is longer than maxLinkLength and offers
// the file instead.
void shareReplayFromPage(const std::string& replayText, size_t maxLinkLength);
