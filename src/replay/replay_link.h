#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A replay shared as a link to the game's web page: the replay's text packed
// in the zlib format and written in base64url without padding after
// "#replay=", in the fragment, which a browser never sends to the server:
//   https://example.org/orq/index.html#replay=eAHtXW1v2zYQ...
// The page and the game both make and read such links.

constexpr std::string_view kReplayLinkMark = "#replay=";
// Browsers keep longer addresses, but not all of them, nor every place a
// link is pasted into: a link longer than this is neither made nor read.
// The page holds the same figure (packaging/web/share.js).
constexpr size_t kMaxReplayLinkLength = 32000;

// base64url without padding; the bits after the last whole byte must be zero,
// so that one text stands for one run of bytes.
std::string base64UrlEncode(std::span<const uint8_t> bytes);
std::optional<std::vector<uint8_t>> base64UrlDecode(std::string_view text);

// The link, or why there is none (a one-line note for the player).
struct ReplayLink {
    std::string link;
    std::string refusal;
    bool ok() const { return refusal.empty(); }
};

// pageUrl is the page's address without a fragment ("https://.../index.html"
// or its folder).
ReplayLink makeReplayLink(std::string_view pageUrl, std::string_view replayText);

// The replay text a link carries, never more than the replay reader takes
// (kMaxReplayBytes), refused before it is all unpacked. False with a
// one-line note for the player when the link is not one the game made, or
// is damaged or cut short. Whether the text is a replay is the reader's to say.
bool replayTextFromLink(std::string_view link, std::string& text, std::string& error);
