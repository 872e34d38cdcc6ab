/*
 * With no page, notes and shares vanish and questions get false.
 */
#include "platform/system/page_link.h"

void showPageNote(const std::string&) {}
bool pageAsksToWatchAgain() { return false; }
bool pageSharesReplays() { return false; }
void shareReplayFromPage(const std::string&, size_t) {}
