#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The zlib format (a two-byte header, deflate blocks, the Adler-32 of what
// they hold), as the browser's CompressionStream('deflate') writes it, so
// that the game and the page read each other's replay links. Our own code:
// the replay layer sits below the libraries.

// Deflate with the fixed codes: a replay's text is mostly repeats, which the
// matches carry, so the codes of its own that zlib would write gain little.
std::vector<uint8_t> zlibCompress(std::string_view text);

// Unpacks a whole zlib stream into text, refusing it (false, with a short
// reason in error) as soon as it would unpack to more than maxBytes, and
// when anything of it is amiss: a bad header, a preset dictionary, a code
// or distance that does not exist, bits set past the last block, a wrong
// Adler-32, bytes after it, or the stream ending early.
bool zlibInflate(std::span<const uint8_t> stream, size_t maxBytes, std::string& text, std::string& error);
