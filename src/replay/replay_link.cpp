/*
 * Carries a replay's text in a web address and takes it out again. makeReplayLink compresses the
 * text, encodes the bytes and puts them after the page's address and the mark; replayTextFromLink
 * undoes these steps in reverse order. Each failure comes back as a one-line message and ends the
 * work at that step.
 */
#include "replay/replay_link.h"

#include <array>

#include "replay/replay_file.h"
#include "replay/zlib_stream.h"

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr int8_t kNotBase64 = -1;

// Derived from kAlphabet, so encoder and decoder cannot disagree. The index goes through unsigned
// char because a negative char would fall outside the table.
constexpr std::array<int8_t, 256> decodingTable() {
    std::array<int8_t, 256> table{};
    table.fill(kNotBase64);
    for (size_t i = 0; i < kAlphabet.size(); ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    return table;
}
constexpr std::array<int8_t, 256> kDecoding = decodingTable();

std::string withThousands(size_t n) {
    const std::string digits = std::to_string(n);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where a multiple of three digits is still to come: 32768 gets one at i =
        // 2 and reads 32,768.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

}  // namespace

std::string base64UrlEncode(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() * 4 + 2) / 3);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t group = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6) out.push_back(kAlphabet[(group >> shift) & 63]);
    }
    const size_t left = bytes.size() - i;
    // One byte left makes two characters, two make three, and the missing low bits stay zero. A
    // lone 0xFF becomes "_w" (63, then 48).
    if (left > 0) {
        uint32_t group = uint32_t{bytes[i]} << 16;
        if (left == 2) group |= uint32_t{bytes[i + 1]} << 8;
        for (size_t c = 0; c <= left; ++c) out.push_back(kAlphabet[(group >> (18 - 6 * c)) & 63]);
    }
    return out;
}

std::optional<std::vector<uint8_t>> base64UrlDecode(std::string_view text) {
    if (text.size() % 4 == 1) return std::nullopt;  // no run of bytes ends there
    std::vector<uint8_t> out;
    out.reserve(text.size() * 3 / 4);
    uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        const int8_t value = kDecoding[static_cast<unsigned char>(c)];
        if (value == kNotBase64) return std::nullopt;
        buffer = (buffer << 6) | static_cast<uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>(buffer >> bits));
            buffer &= (1u << bits) - 1;
        }
    }
    // "_w" leaves four zero bits and gives 0xFF; "_x" would give the same byte but leaves 1, so it
    // is refused.
    if (buffer != 0) return std::nullopt;
    return out;
}

ReplayLink makeReplayLink(std::string_view pageUrl, std::string_view replayText) {
    std::string_view page = pageUrl.substr(0, pageUrl.find('#'));
    ReplayLink made;
    made.link = std::string(page) + std::string(kReplayLinkMark) + base64UrlEncode(zlibCompress(replayText));
    // Counts the page's address too, while the reader measures only what follows the mark, so a
    // link that passes here is short enough there.
    if (made.link.size() > kMaxReplayLinkLength) {
        // One line under the menu's entries.
        made.refusal = "Too long to share as a link: " + withThousands(made.link.size()) + " characters";
        made.link.clear();
    }
    return made;
}

bool replayTextFromLink(std::string_view link, std::string& text, std::string& error) {
    text.clear();
    const size_t mark = link.find(kReplayLinkMark);
    if (mark == std::string_view::npos) {
        error = "The link holds no replay.";
        return false;
    }
    const std::string_view payload = link.substr(mark + kReplayLinkMark.size());
    if (payload.size() > kMaxReplayLinkLength) {
        error = "The replay link is longer than any the game makes, so it is not watched.";
        return false;
    }
    const std::optional<std::vector<uint8_t>> packed = base64UrlDecode(payload);
    if (!packed) {
        error = "The replay link is damaged (it has characters a link of the game never has): it cannot be watched.";
        return false;
    }
    std::string why;
    // A short payload can unpack to far more than its own length, so the output needs a limit of
    // its own.
    if (!zlibInflate(*packed, kMaxReplayBytes, text, why)) {
        error = "The replay link is damaged or cut short (" + why + "): it cannot be watched.";
        return false;
    }
    return true;
}
