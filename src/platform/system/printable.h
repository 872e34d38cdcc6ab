#pragma once
#include <string>
#include <string_view>

// Text from a file or the environment made safe to show on a terminal: tabs,
// printable ASCII and well-formed UTF-8 stay; every other byte (controls,
// escape sequences, NUL, stray UTF-8) becomes \xHH, so a shared file cannot
// clear the screen, retitle the terminal or cut a message short.
std::string printable(std::string_view text);
