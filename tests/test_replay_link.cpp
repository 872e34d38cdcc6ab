#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "replay/replay_file.h"
#include "replay/replay_link.h"
#include "replay/zlib_stream.h"
#include "support/file_hash.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = ORQ_REPLAY_FIXTURES;

std::vector<uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// Deterministic noise: text that barely packs.
std::string noise(size_t n, uint32_t seed) {
    std::string out(n, '\0');
    for (char& c : out) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    return out;
}

// Texts that reach each corner of the format: nothing, one byte, every byte
// value, a run of one byte (matches overlapping themselves, of the longest
// length), a repeat at the farthest distance, noise, and a real replay.
std::vector<std::pair<const char*, std::string>> samples() {
    std::string everyByte;
    for (int i = 0; i < 256; ++i) everyByte.push_back(static_cast<char>(i));
    const std::string far = noise(40000, 7);
    return {
        {"empty", ""},
        {"one byte", "x"},
        {"every byte value", everyByte + everyByte},
        {"a long run", std::string(100000, 'k')},
        {"a repeat 32 KiB back", far.substr(0, 32768) + far.substr(0, 300) + far.substr(32768)},
        {"noise", noise(70000, 3)},
        {"full cycle replay", readWholeFile(kFixtures / "full_cycle.replay")},
    };
}

std::string zlibUncompressed(const std::vector<uint8_t>& packed, size_t size) {
    std::vector<uint8_t> out(size + 1);
    uLongf length = out.size();
    if (uncompress(out.data(), &length, packed.data(), packed.size()) != Z_OK) return "(zlib refused it)";
    return {out.begin(), out.begin() + static_cast<long>(length)};
}

// What zlib's deflate writes at this level and strategy: dynamic codes,
// stored blocks at level 0, as the browser's CompressionStream writes them.
std::vector<uint8_t> zlibPacked(const std::string& text, int level, int strategy) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, 15, 8, strategy), Z_OK);
    std::vector<uint8_t> out(deflateBound(&z, text.size()));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

TEST(ZlibStream, OursAndZlibReadEachOther) {
    const std::vector<std::pair<int, int>> zlibWays = {{0, Z_DEFAULT_STRATEGY},
                                                       {1, Z_DEFAULT_STRATEGY},
                                                       {6, Z_DEFAULT_STRATEGY},
                                                       {9, Z_DEFAULT_STRATEGY},
                                                       {6, Z_FILTERED},
                                                       {6, Z_HUFFMAN_ONLY},
                                                       {6, Z_RLE},
                                                       {6, Z_FIXED}};
    for (const auto& [name, text] : samples()) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> ours = zlibCompress(text);
        EXPECT_EQ(zlibUncompressed(ours, text.size()), text);
        std::string back, error;
        EXPECT_TRUE(zlibInflate(ours, text.size(), back, error)) << error;
        EXPECT_EQ(back, text);
        for (const auto& [level, strategy] : zlibWays) {
            SCOPED_TRACE("zlib level " + std::to_string(level) + " strategy " + std::to_string(strategy));
            EXPECT_TRUE(zlibInflate(zlibPacked(text, level, strategy), kMaxReplayBytes, back, error)) << error;
            EXPECT_EQ(back, text);
        }
    }
}

TEST(ZlibStream, StopsAtTheSizeAllowed) {
    const std::string text(5000, 'a');
    for (const auto& packed :
         {zlibCompress(text), zlibPacked(text, 0, Z_DEFAULT_STRATEGY), zlibPacked(text, 9, Z_DEFAULT_STRATEGY)}) {
        std::string back, error;
        EXPECT_TRUE(zlibInflate(packed, text.size(), back, error)) << error;
        EXPECT_FALSE(zlibInflate(packed, text.size() - 1, back, error));
        EXPECT_EQ(error, "it holds more than a replay may");
        EXPECT_TRUE(back.empty());
    }
}

TEST(ZlibStream, RefusesWhatIsAmiss) {
    const std::vector<uint8_t> good = zlibPacked("ORQ replay\nformat 3\n", 9, Z_DEFAULT_STRATEGY);
    const auto changed = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> bytes = good;
        bytes[at] = value;
        return bytes;
    };
    std::vector<uint8_t> trailing = good;
    trailing.push_back(0);
    std::vector<uint8_t> dictionary = good;
    dictionary[1] = 0xbb;  // FDICT set, the header's check still good: 0x78bb is a multiple of 31
    // The same text in a fixed block, then the padding bits of its last byte set.
    std::vector<uint8_t> padded = zlibCompress("abc");
    padded[padded.size() - 5] |= 0x80;
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"nothing", {}},
        {"a header only", {0x78, 0x9c}},
        {"not deflate", changed(0, 0x79)},
        {"a bad header check", changed(1, 0x9d)},
        {"a preset dictionary", dictionary},
        {"a wrong check sum", changed(good.size() - 1, good.back() ^ 1)},
        {"a byte after the end", trailing},
        {"a block of the reserved type", {0x78, 0x9c, 0x07, 0, 0, 0, 1}},
        {"a stored block with a damaged length", {0x78, 0x9c, 0x01, 0x01, 0x00, 0xff, 0xff, 'a', 0, 0, 0, 0}},
        {"a match before the start", {0x78, 0x9c, 0x03, 0x02, 0, 0, 0, 0, 1}},
        {"padding bits set", padded},
    };
    for (const auto& c : cases) {
        std::string text, error;
        EXPECT_FALSE(zlibInflate(c.bytes, kMaxReplayBytes, text, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_TRUE(text.empty()) << c.what;
    }
    // Every cut short.
    for (size_t n = 0; n < good.size(); ++n) {
        std::string text, error;
        EXPECT_FALSE(zlibInflate(std::span(good).first(n), kMaxReplayBytes, text, error)) << n;
    }
}

TEST(ReplayLink, Base64UrlWithoutPadding) {
    const struct {
        std::string bytes;
        const char* text;
    } cases[] = {
        {"", ""},           {"f", "Zg"},          {"fo", "Zm8"},          {"foo", "Zm9v"},
        {"foob", "Zm9vYg"}, {"fooba", "Zm9vYmE"}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff\xbf", "-_-_"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base64UrlEncode(bytesOf(c.bytes)), c.text);
        EXPECT_EQ(base64UrlDecode(c.text), bytesOf(c.bytes)) << c.text;
    }
    // Padding, the other alphabet's letters, a space, a lone last letter, and
    // the unused bits of the last letter set (one text per run of bytes).
    for (const char* refused : {"Zg==", "Zm9v=", "+/8", "Zm 9v", "Zm9vY", "Zh", "Zm9"}) {
        EXPECT_FALSE(base64UrlDecode(refused)) << refused;
    }
}

std::string fixtureText(const char* name) { return readWholeFile(kFixtures / name); }

TEST(ReplayLink, CarriesTheReplayThereAndBack) {
    const std::string text = fixtureText("full_cycle.replay");
    const ReplayLink made = makeReplayLink("https://example.org/orq/index.html#replay=old", text);
    ASSERT_TRUE(made.ok()) << made.refusal;
    EXPECT_EQ(made.link.rfind("https://example.org/orq/index.html#replay=", 0), 0u) << made.link.substr(0, 60);
    EXPECT_LT(made.link.size(), kMaxReplayLinkLength);
    std::string back, error;
    ASSERT_TRUE(replayTextFromLink(made.link, back, error)) << error;
    EXPECT_EQ(back, text);
    std::printf("the full cycle's link: %zu characters\n", made.link.size());
}

TEST(ReplayLink, RefusesAPlayTooLongToShare) {
    const ReplayLink made = makeReplayLink("https://example.org/orq/", noise(30000, 1));
    EXPECT_FALSE(made.ok());
    EXPECT_TRUE(made.link.empty());
    EXPECT_EQ(made.refusal.find("Too long to share as a link: "), 0u) << made.refusal;
}

// Every cut gives a note and no text. A letter changed gives a note, or, where
// the change only says the same in other words (a match copied from an
// earlier repeat of the same bytes), the same replay: never another one.
TEST(ReplayLink, RefusesEveryCutAndNeverReadsAChangedLetterAsAnotherReplay) {
    const std::string text = fixtureText("window_run.replay");
    const ReplayLink made = makeReplayLink("http://127.0.0.1/", text);
    ASSERT_TRUE(made.ok());
    const size_t start = made.link.find(kReplayLinkMark) + kReplayLinkMark.size();
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    for (size_t n = start; n < made.link.size(); ++n) {
        std::string back, error;
        EXPECT_FALSE(replayTextFromLink(made.link.substr(0, n), back, error)) << n;
        EXPECT_TRUE(back.empty() && !error.empty()) << n;
    }
    for (size_t at = start; at < made.link.size(); ++at) {
        for (char c : alphabet) {
            if (c == made.link[at]) continue;
            std::string link = made.link;
            link[at] = c;
            std::string back, error;
            if (replayTextFromLink(link, back, error)) {
                EXPECT_EQ(back, text) << "letter " << at << " as " << c;
            } else {
                EXPECT_TRUE(back.empty() && !error.empty()) << "letter " << at << " as " << c;
            }
        }
    }
}

TEST(ReplayLink, RefusesWhatIsNotALinkOfTheGame) {
    // zlib packs 16 MiB of one letter into a link of about 22 KB; the
    // unpacking stops at the reader's size.
    const std::string huge = "http://127.0.0.1/#replay=" +
                             base64UrlEncode(zlibPacked(std::string(kMaxReplayBytes + 1, 'k'), 9, Z_DEFAULT_STRATEGY));
    ASSERT_LT(huge.size(), kMaxReplayLinkLength);
    const struct {
        const char* what;
        std::string link;
        const char* note;
    } cases[] = {
        {"no fragment", "https://example.org/orq/index.html", "holds no replay"},
        {"another fragment", "https://example.org/orq/#seed=3", "holds no replay"},
        {"100 KB of junk", "http://127.0.0.1/#replay=" + std::string(100000, 'A'), "longer than any"},
        {"letters outside base64url", "http://127.0.0.1/#replay=eJw%20", "damaged"},
        {"not zlib", "http://127.0.0.1/#replay=" + base64UrlEncode(bytesOf("ORQ replay\n")), "damaged"},
        {"more than a replay may hold", huge, "more than a replay may"},
    };
    for (const auto& c : cases) {
        std::string back, error;
        EXPECT_FALSE(replayTextFromLink(c.link, back, error)) << c.what;
        EXPECT_NE(error.find(c.note), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
    }
}

// full_cycle.link was made by the page (share.js in Chromium, from
// full_cycle.replay): the game's own code reads it, and the runner plays it
// to the trace the replay was recorded with.
TEST(ReplayLink, ALinkMadeByThePagePlaysToTheRecordedTrace) {
    const std::string link = fixtureText("full_cycle.link");
    std::string text, error;
    ASSERT_TRUE(replayTextFromLink(link, text, error)) << error;
    EXPECT_EQ(text, fixtureText("full_cycle.replay"));

    TempDir dir;
    const std::string command = std::string(ORQ_HEADLESS) + " --data " + ORQ_DATA_DIR + " --replay-link '" + link +
                                "' --state --trace " + dir.file("run.jsonl") + " 2>" + dir.file("errors.txt");
    ASSERT_EQ(std::system(command.c_str()), 0) << readWholeFile(dir.file("errors.txt"));
    std::string recorded = fixtureText("full_cycle.sha256");
    recorded.resize(64);
    EXPECT_EQ(sha256Of(dir.file("run.jsonl")), recorded);
}

}  // namespace
