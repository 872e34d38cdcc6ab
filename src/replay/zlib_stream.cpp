/*
 * Packs text into a zlib stream and unpacks such streams under a size limit. zlibCompress writes
 * one block with the fixed codes: MatchFinder looks up earlier copies of the coming bytes, and
 * putMatch or putLiteral sends the result through BitWriter. zlibInflate runs an Inflater, which
 * reads stored, fixed and dynamic blocks; the last two build Huffman tables and share codes, which
 * fetches symbols through decode. The Inflater's block methods return null on success or the
 * reason for the failure, and run passes the first reason on and stops. The text unpacked so far
 * is also the window that matches copy from.
 */
#include "replay/zlib_stream.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kMaxCodeBits = 15;
constexpr int kLiteralCodes = 288;  // the fixed code's size; 286 and 287 never occur
constexpr int kDistanceCodes = 30;
constexpr int kMaxLengthCodes = 286;  // what a dynamic block may declare
// Symbols below this are literal bytes; those above it, less 257, index the length tables.
constexpr int kEndOfBlock = 256;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr size_t kWindow = 32768;
constexpr uint32_t kAdlerModulus = 65521;

// A match's length and distance: a base from the code, and extra bits.
constexpr std::array<uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
// Length 20 falls under base 19, which has 2 extra bits, and they hold 1. The longest match, 258,
// has an entry of its own without extra bits.
constexpr std::array<uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> kDistanceBase = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                                    33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order a dynamic block lists its code-length code in.
constexpr std::array<uint8_t, 19> kCodeLengthOrder = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Both sums are reduced at every byte, so each fits its 16 bits of the result. Empty text gives 1.
uint32_t adler32(std::string_view text) {
    uint32_t a = 1, b = 0;
    for (unsigned char c : text) {
        a = (a + c) % kAdlerModulus;
        b = (b + a) % kAdlerModulus;
    }
    return (b << 16) | a;
}

// The fixed code of a literal or length symbol, as (code, bits).
std::pair<uint32_t, int> fixedLiteralCode(int symbol) {
    // Symbol 65 gives 0x71 in 8 bits, 200 gives 0x1c8 in 9, 256 gives 0 in 7 and 280 gives 0xc0 in
    // 8. Inflater::fixed takes its code lengths from here too, so both directions agree.
    if (symbol < 144) return {0x30 + symbol, 8};
    if (symbol < 256) return {0x190 + symbol - 144, 9};
    if (symbol < 280) return {symbol - 256, 7};
    return {0xc0 + symbol - 280, 8};
}

// Mirrors the lowest bits of code: 110 in 3 bits becomes 011.
uint32_t reversed(uint32_t code, int bits) {
    uint32_t out = 0;
    for (int i = 0; i < bits; ++i, code >>= 1) out = (out << 1) | (code & 1);
    return out;
}

class BitWriter {
public:
    // Deflate packs from the lowest bit up.
    void put(uint32_t value, int bits) {
        // The value is not masked, so it must fit in bits; a stray higher bit would spoil what
        // follows. Fewer than 8 bits wait here between calls, which leaves room for the 13 extra
        // bits of the longest distances.
        buffer_ |= value << count_;
        count_ += bits;
        while (count_ >= 8) {
            bytes.push_back(static_cast<uint8_t>(buffer_));
            buffer_ >>= 8;
            count_ -= 8;
        }
    }
    // A Huffman code goes out from its highest bit.
    void putCode(uint32_t code, int bits) { put(reversed(code, bits), bits); }
    // Fills the last byte up with zero bits. It must run before anything is appended to bytes
    // directly, as the check sum is.
    void flush() {
        if (count_ > 0) put(0, 8 - count_);
    }
    std::vector<uint8_t> bytes;

private:
    uint32_t buffer_ = 0;
    int count_ = 0;
};

// Also sends the end of a block and the length symbols, which share the literals' code.
void putLiteral(BitWriter& out, int symbol) {
    const auto [code, bits] = fixedLiteralCode(symbol);
    out.putCode(code, bits);
}

void putMatch(BitWriter& out, int length, int distance) {
    // Searches from the top for the largest base that fits. The length must be at least kMinMatch
    // and the distance at least 1, or the searches would run off the front of the tables. Length
    // 20 at distance 100 becomes symbol 269 with 1 in 2 bits, then distance code 13 with 3 in 5
    // bits.
    int l = static_cast<int>(kLengthBase.size()) - 1;
    while (kLengthBase[l] > length) --l;
    putLiteral(out, 257 + l);
    out.put(length - kLengthBase[l], kLengthExtra[l]);
    int d = static_cast<int>(kDistanceBase.size()) - 1;
    while (kDistanceBase[d] > distance) --d;
    // In the fixed code a distance code is simply its number in 5 bits, sent like other Huffman
    // codes from the highest bit; its extra bits go from the lowest.
    out.putCode(d, 5);
    out.put(distance - kDistanceBase[d], kDistanceExtra[d]);
}

// Earlier places of the same three bytes, newest first, within the window.
class MatchFinder {
public:
    explicit MatchFinder(std::string_view text) : text_(text), head_(kHashSize, -1), previous_(text.size(), -1) {}

    // Places must be inserted in rising order and once each: a second insert would link a place to
    // itself. The last two places of the text have no three bytes to hash and are left out.
    void insert(size_t at) {
        if (at + kMinMatch > text_.size()) return;
        const size_t h = hash(at);
        previous_[at] = head_[h];
        head_[h] = static_cast<int>(at);
    }

    // The longest earlier match at at (0 if none of kMinMatch), its distance in distance.
    int longest(size_t at, int& distance) const {
        // Also covers a place just past the end, which zlibCompress asks about when it looks one
        // byte ahead.
        if (at + kMinMatch > text_.size()) return 0;
        const int most = static_cast<int>(std::min<size_t>(kMaxMatch, text_.size() - at));
        int best = 0;
        // Bounds the work on text that repeats the same three bytes very often, at the price of
        // perhaps missing a longer match further back.
        int tries = kChainTries;
        // The place at must not be inserted yet, or it would find itself at distance 0. The chain
        // leads to ever older places, so the first one outside the window ends the search.
        for (int from = head_[hash(at)]; from >= 0 && at - from <= kWindow && tries-- > 0; from = previous_[from]) {
            int length = 0;
            while (length < most && text_[from + length] == text_[at + length]) ++length;
            // Only a longer match replaces the best, so among equals the nearest stays, which
            // never needs more extra bits.
            if (length > best) {
                best = length;
                distance = static_cast<int>(at - from);
                if (length == most) break;
            }
        }
        // Different bytes can share a hash, so a chain may hold places that match for fewer than
        // three bytes.
        return best >= kMinMatch ? best : 0;
    }

private:
    static constexpr size_t kHashSize = 1 << 15;
    static constexpr int kChainTries = 256;
    size_t hash(size_t at) const {
        // Through unsigned char, since a negative char would spread its sign over the higher bits.
        const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(text_[at + i])); };
        return ((byte(0) << 10) ^ (byte(1) << 5) ^ byte(2)) & (kHashSize - 1);
    }
    std::string_view text_;
    std::vector<int> head_;
    std::vector<int> previous_;
};

// A canonical Huffman code: how many codes of each length, and the symbols
// in code order.
struct Huffman {
    // count[0] is the number of symbols without a code.
    std::array<uint16_t, kMaxCodeBits + 1> count{};
    std::vector<uint16_t> symbol;
};

// False when the lengths ask for more codes than there are (over-subscribed).
bool buildHuffman(const uint8_t* lengths, int n, Huffman& h) {
    h.count.fill(0);
    // Each length must be at most kMaxCodeBits, as it indexes count.
    for (int i = 0; i < n; ++i) ++h.count[lengths[i]];
    int left = 1;
    for (int len = 1; len <= kMaxCodeBits; ++len) {
        // left is how many codes of this length are still free: each free shorter one splits in
        // two. Three codes of length 1 give 2 - 3 = -1 and are refused. Codes left over at the end
        // are allowed; decode answers -1 for them.
        left = (left << 1) - h.count[len];
        if (left < 0) return false;
    }
    std::array<uint16_t, kMaxCodeBits + 2> offset{};
    // offset is where the symbols of each length begin. Lengths 2, 1, 2 give offsets 0 for length
    // 1 and 1 for length 2, so symbol becomes 1, 0, 2.
    for (int len = 1; len <= kMaxCodeBits; ++len) offset[len + 1] = offset[len] + h.count[len];
    h.symbol.assign(n, 0);
    for (int i = 0; i < n; ++i) {
        if (lengths[i] != 0) h.symbol[offset[lengths[i]]++] = static_cast<uint16_t>(i);
    }
    return true;
}

// Reads one stream once, from front to back. pos_ is the next byte not yet in bitBuffer_, whose
// lowest bit is the next to be read. out_ must be empty at the start, because distances and the
// check sum count from its beginning.
class Inflater {
public:
    Inflater(std::span<const uint8_t> in, size_t maxBytes, std::string& out) : in_(in), max_(maxBytes), out_(out) {}

    bool run(std::string& error) {
        if (in_.size() < 2) return fail(error, "it ends early");
        const unsigned cmf = in_[0], flg = in_[1];
        // The low four bits name the method, 8 for deflate, and the high four the window, at most
        // 7 for 32 KiB. The two bytes as one number must divide by 31: 0x7801 is 31 * 991.
        if ((cmf & 0x0f) != 8 || (cmf >> 4) > 7 || (cmf * 256 + flg) % 31 != 0) {
            return fail(error, "it is not a zlib stream");
        }
        if (flg & 0x20) return fail(error, "it asks for a preset dictionary");
        pos_ = 2;
        for (bool last = false; !last;) {
            uint32_t header = 0;
            if (!bits(3, header)) return fail(error, "it ends early");
            last = (header & 1) != 0;
            const char* why = nullptr;
            switch (header >> 1) {
                case 0: why = stored(); break;
                case 1: why = fixed(); break;
                case 2: why = dynamic(); break;
                default: why = "a block is of no known type"; break;
            }
            if (why) return fail(error, why);
        }
        // The last byte's unused bits are zero as written.
        if (bitCount_ >= 8 || (bitBuffer_ & ((1u << bitCount_) - 1)) != 0) {
            return fail(error, "bits are set past the last block");
        }
        // At most 7 bits were buffered and they are done with, so pos_ is already at the check
        // sum.
        if (in_.size() - pos_ < 4) return fail(error, "it ends early");
        // Highest byte first, unlike the lengths of a stored block.
        const uint32_t stored = (uint32_t{in_[pos_]} << 24) | (uint32_t{in_[pos_ + 1]} << 16) |
                                (uint32_t{in_[pos_ + 2]} << 8) | uint32_t{in_[pos_ + 3]};
        if (stored != adler32(out_)) return fail(error, "its check sum does not match what it holds");
        if (pos_ + 4 != in_.size()) return fail(error, "bytes follow its end");
        return true;
    }

private:
    bool fail(std::string& error, const char* why) {
        error = why;
        return false;
    }

    // Takes need bits, the first one read being the lowest of value. A need of 0 reads nothing and
    // gives 0, which codes without extra bits rely on. After a success fewer than 8 bits stay
    // buffered.
    bool bits(int need, uint32_t& value) {
        while (bitCount_ < need) {
            if (pos_ >= in_.size()) return false;
            bitBuffer_ |= uint32_t{in_[pos_++]} << bitCount_;
            bitCount_ += 8;
        }
        value = bitBuffer_ & ((1u << need) - 1);
        bitBuffer_ >>= need;
        bitCount_ -= need;
        return true;
    }

    // Asked before anything is appended, so the output does not grow past max_ even for a moment.
    // Exactly max_ bytes are allowed.
    const char* room(size_t more) const {
        return out_.size() + more > max_ ? "it holds more than a replay may" : nullptr;
    }

    const char* stored() {
        bitBuffer_ = 0;  // the rest of the byte; whole bytes are never left buffered here
        bitCount_ = 0;
        if (in_.size() - pos_ < 4) return "it ends early";
        const unsigned length = in_[pos_] | (in_[pos_ + 1] << 8);
        const unsigned check = in_[pos_ + 2] | (in_[pos_ + 3] << 8);
        pos_ += 4;
        // The second number is the first with its 16 bits inverted: length 5 goes with 0xfffa.
        if ((length ^ 0xffff) != check) return "a stored block's length is damaged";
        if (in_.size() - pos_ < length) return "it ends early";
        if (const char* why = room(length)) return why;
        out_.append(reinterpret_cast<const char*>(in_.data() + pos_), length);
        pos_ += length;
        return nullptr;
    }

    // The symbol of the next code, -1 when the stream ends or the code is unused.
    int decode(const Huffman& h) {
        // first is the lowest code of the current length and index the place of its symbol. With
        // code lengths 2, 1, 2 the bits 1, 1 go past the single code of length 1, which makes
        // index 1 and first 2; code 3 then gives symbol[1 + 1], which is 2.
        int code = 0, first = 0, index = 0;
        for (int len = 1; len <= kMaxCodeBits; ++len) {
            uint32_t bit = 0;
            if (!bits(1, bit)) return -1;
            code |= static_cast<int>(bit);
            const int count = h.count[len];
            if (code - count < first) return h.symbol[index + (code - first)];
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return -1;
    }

    const char* codes(const Huffman& literals, const Huffman& distances) {
        for (;;) {
            int symbol = decode(literals);
            if (symbol < 0) return "a code is damaged or it ends early";
            if (symbol < kEndOfBlock) {
                if (const char* why = room(1)) return why;
                out_.push_back(static_cast<char>(symbol));
                continue;
            }
            if (symbol == kEndOfBlock) return nullptr;
            symbol -= kEndOfBlock + 1;
            // The fixed code has room for 286 and 287, which end up here.
            if (symbol >= static_cast<int>(kLengthBase.size())) return "a length code does not exist";
            uint32_t extra = 0;
            if (!bits(kLengthExtra[symbol], extra)) return "it ends early";
            const size_t length = kLengthBase[symbol] + extra;
            const int d = decode(distances);
            if (d < 0 || d >= kDistanceCodes) return "a distance code is damaged";
            if (!bits(kDistanceExtra[d], extra)) return "it ends early";
            const size_t distance = kDistanceBase[d] + extra;
            if (distance > out_.size()) return "a match reaches back before the start";
            if (const char* why = room(length)) return why;
            const size_t from = out_.size() - distance;
            // Byte by byte, because a match may run into what it is writing: distance 1 and length
            // 5 repeat the last byte five times. Indexing stays valid when the string grows.
            for (size_t i = 0; i < length; ++i) out_.push_back(out_[from + i]);
        }
    }

    const char* fixed() {
        // The tables are built at the first fixed block and kept for later ones.
        if (fixedLiterals_.symbol.empty()) {
            std::array<uint8_t, kLiteralCodes + kDistanceCodes> lengths{};
            for (int s = 0; s < kLiteralCodes; ++s) lengths[s] = static_cast<uint8_t>(fixedLiteralCode(s).second);
            std::fill(lengths.begin() + kLiteralCodes, lengths.end(), 5);
            buildHuffman(lengths.data(), kLiteralCodes, fixedLiterals_);
            // Only 30 of the 32 codes of 5 bits are given a symbol; for the other two decode
            // returns -1.
            buildHuffman(lengths.data() + kLiteralCodes, kDistanceCodes, fixedDistances_);
        }
        return codes(fixedLiterals_, fixedDistances_);
    }

    const char* dynamic() {
        uint32_t nLiterals = 0, nDistances = 0, nCodeLengths = 0;
        if (!bits(5, nLiterals) || !bits(5, nDistances) || !bits(4, nCodeLengths)) return "it ends early";
        nLiterals += 257;
        nDistances += 1;
        nCodeLengths += 4;
        // Five bits can ask for up to 288 and 32 codes. This check keeps total within the lengths
        // array.
        if (nLiterals > kMaxLengthCodes || nDistances > kDistanceCodes) return "a block declares too many codes";
        std::array<uint8_t, 19> codeLengthLengths{};
        for (uint32_t i = 0; i < nCodeLengths; ++i) {
            uint32_t len = 0;
            if (!bits(3, len)) return "it ends early";
            // Lengths the block does not list stay 0, so those symbols have no code.
            codeLengthLengths[kCodeLengthOrder[i]] = static_cast<uint8_t>(len);
        }
        Huffman codeLengths;
        if (!buildHuffman(codeLengthLengths.data(), 19, codeLengths)) return "a block's code is damaged";
        // Literal and distance lengths are read as one list, so a repeat may run from the first
        // into the second.
        std::array<uint8_t, kMaxLengthCodes + kDistanceCodes> lengths{};
        const uint32_t total = nLiterals + nDistances;
        for (uint32_t i = 0; i < total;) {
            const int symbol = decode(codeLengths);
            if (symbol < 0) return "a block's code is damaged";
            if (symbol < 16) {
                lengths[i++] = static_cast<uint8_t>(symbol);
                continue;
            }
            uint8_t repeated = 0;
            uint32_t times = 0;
            // 16 repeats the length before it 3 to 6 times, 17 gives 3 to 10 zeros and 18 gives 11
            // to 138.
            if (symbol == 16) {
                if (i == 0) return "a block's code is damaged";
                repeated = lengths[i - 1];
                if (!bits(2, times)) return "it ends early";
                times += 3;
            } else if (symbol == 17) {
                if (!bits(3, times)) return "it ends early";
                times += 3;
            } else {
                if (!bits(7, times)) return "it ends early";
                times += 11;
            }
            // Checked before the repeat is written, so it cannot run past the declared codes.
            if (i + times > total) return "a block's code is damaged";
            while (times-- > 0) lengths[i++] = repeated;
        }
        if (lengths[kEndOfBlock] == 0) return "a block has no end";
        Huffman literals, distances;
        if (!buildHuffman(lengths.data(), static_cast<int>(nLiterals), literals) ||
            !buildHuffman(lengths.data() + nLiterals, static_cast<int>(nDistances), distances)) {
            return "a block's code is damaged";
        }
        return codes(literals, distances);
    }

    std::span<const uint8_t> in_;
    size_t max_;
    std::string& out_;
    size_t pos_ = 0;
    uint32_t bitBuffer_ = 0;
    int bitCount_ = 0;
    Huffman fixedLiterals_, fixedDistances_;
};

}  // namespace

// Empty text still makes a whole stream: the two header bytes, a block with only its end, and the
// check sum 1.
std::vector<uint8_t> zlibCompress(std::string_view text) {
    BitWriter out;
    out.bytes = {0x78, 0x01};  // deflate with a 32 KiB window, no dictionary, "fastest" as the level said
    out.put(1, 1);             // the last block
    out.put(1, 2);             // with the fixed codes
    MatchFinder finder(text);
    size_t at = 0;
    while (at < text.size()) {
        int distance = 0;
        int length = finder.longest(at, distance);
        // After the search at this place, which must not find itself, and before the search one
        // further on, which may match it at distance 1.
        finder.insert(at);
        // One literal first where the next place matches longer.
        if (length > 0 && length < kMaxMatch) {
            int nextDistance = 0;
            // With a match of 3 here and one of 5 at the next byte, this byte goes out as a
            // literal and the next turn finds the 5 again.
            if (finder.longest(at + 1, nextDistance) > length) length = 0;
        }
        if (length == 0) {
            putLiteral(out, static_cast<unsigned char>(text[at]));
            ++at;
            continue;
        }
        putMatch(out, length, distance);
        // The bytes a match covers can begin later matches too. The first of them was inserted
        // above.
        for (size_t i = at + 1; i < at + length; ++i) finder.insert(i);
        at += length;
    }
    putLiteral(out, kEndOfBlock);
    out.flush();
    const uint32_t check = adler32(text);
    for (int shift = 24; shift >= 0; shift -= 8) out.bytes.push_back(static_cast<uint8_t>(check >> shift));
    // A member is not moved by a plain return, which would copy all the bytes.
    return std::move(out.bytes);
}

// maxBytes limits the unpacked text, not the stream. After a failure text is empty, so a caller
// does not see the part unpacked before the damage, and error holds the reason.
bool zlibInflate(std::span<const uint8_t> stream, size_t maxBytes, std::string& text, std::string& error) {
    text.clear();
    Inflater inflater(stream, maxBytes, text);
    if (inflater.run(error)) return true;
    text.clear();
    return false;
}
