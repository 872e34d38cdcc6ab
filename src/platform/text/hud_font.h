#pragma once
#include <string>
#include <vector>

// Where the head-up display's font (DejaVu Sans Bold) is looked for, in
// order, as UTF-8 paths; one list per platform.
std::vector<std::string> hudFontPlaces();
// What a player does when it is found in none of them.
const char* hudFontMissingHint();
