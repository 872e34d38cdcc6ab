#pragma once
#include <span>
#include <string>

#include "scenes/catalogue.h"

// The version of the game's rules of play. Raise it with every change that
// makes a recorded run play differently: then the replay fixtures in
// tests/replays no longer give the traces they were recorded with, and are
// recorded again.
constexpr int kRulesVersion = 1;

// What a replay's play depends on besides its own input, as 16 hex digits:
// the rules version and the size of every kind's picture (a kind's copies
// are that big, and its file is read into a surface of that size whatever
// the file holds). Nothing of the data files plays a part: a replay keeps
// playing when a sound, a piece of music, a colour or a picture no kind uses
// changes.
std::string playChecksum(int rulesVersion = kRulesVersion, std::span<const KindInfo> kinds = kKinds);
