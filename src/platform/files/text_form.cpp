/*
 * Turns the bytes of a text file into UTF-8 with LF line ends and back. decodeText notes in a
 * TextForm what it found, and encodeText takes that form to store the text the same way again.
 * Between the two, callers see one kind of text whatever the file held. UTF-16 goes through code
 * points in both directions, with U+FFFD in place of what cannot be read.
 */
#include "platform/files/text_form.h"

#include <cstdint>

#include "platform/files/line_ends.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";
constexpr char32_t kReplacement = 0xFFFD;

// The lead byte tells the length and each further byte carries six bits: U+20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string fromUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    const auto unit = [&](std::size_t i) -> char16_t {
        const auto a = static_cast<uint8_t>(bytes[i]), b = static_cast<uint8_t>(bytes[i + 1]);
        return static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    };
    const std::size_t units = bytes.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t u = unit(2 * i);
        // A high and a low surrogate make one code point: D83D DE00 gives 0x10000 + (0x3D << 10) +
        // 0x200 = U+1F600. The extra ++i steps over the low half. A half without its partner
        // becomes U+FFFD, and the unit after it is read on its own.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units) {
            const char16_t low = unit(2 * (i + 1));
            if (low >= 0xDC00 && low < 0xE000) {
                appendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        appendUtf8(out, u >= 0xD800 && u < 0xE000 ? kReplacement : u);
    }
    // An odd last byte is half a unit; it leaves a mark instead of vanishing.
    if (bytes.size() % 2) appendUtf8(out, kReplacement);
    return out;
}

// The next code point of UTF-8 text at i, moving i past it; U+FFFD for a bad byte.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
    // Needs i < text.size(). The lead byte is always consumed, so a loop over bad text still comes
    // to its end.
    const auto lead = static_cast<uint8_t>(text[i++]);
    if (lead < 0x80) return lead;
    const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (more < 0 || lead > 0xF4 || i + more > text.size()) return kReplacement;
    // Keeps the payload bits of the lead byte: five, four or three of them for one, two or three
    // bytes to follow.
    char32_t c = lead & (0x3F >> more);
    for (int k = 0; k < more; ++k) {
        const auto next = static_cast<uint8_t>(text[i]);
        // i stays on the byte that does not fit, so it is read next as a lead byte and a good
        // character after a broken one is not lost.
        if ((next & 0xC0) != 0x80) return kReplacement;
        c = c << 6 | (next & 0x3F);
        ++i;
    }
    return c;
}

std::string toUtf16(std::string_view text, bool bigEndian) {
    std::string out;
    const auto put = [&](char16_t u) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    };
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = nextCodePoint(text, i);
        // Past 0xFFFF a code point takes two units: U+1F600 less 0x10000 is 0xF600, whose upper
        // bits give D83D and lower ten DE00.
        if (c >= 0x10000) {
            put(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            put(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            put(static_cast<char16_t>(c));
        }
    }
    return out;
}

}  // namespace

TextForm newTextForm() { return {TextForm::Encoding::Utf8, crlfLineEnds()}; }

std::string decodeText(std::string_view bytes, TextForm& form) {
    std::string text;
    if (bytes.starts_with(kUtf8Bom)) {
        form.encoding = TextForm::Encoding::Utf8Bom;
        text = bytes.substr(kUtf8Bom.size());
    } else if (bytes.starts_with(kUtf16LeBom)) {
        form.encoding = TextForm::Encoding::Utf16Le;
        text = fromUtf16(bytes.substr(kUtf16LeBom.size()), false);
    } else if (bytes.starts_with(kUtf16BeBom)) {
        form.encoding = TextForm::Encoding::Utf16Be;
        text = fromUtf16(bytes.substr(kUtf16BeBom.size()), true);
    } else {
        form.encoding = TextForm::Encoding::Utf8;
        text = bytes;
    }
    // Without a line end form.crlf keeps the caller's value, so it should be set beforehand, as
    // newTextForm does.
    if (const auto end = text.find('\n'); end != std::string::npos) form.crlf = end > 0 && text[end - 1] == '\r';
    std::string lf;
    lf.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a CR right before an LF is dropped; a lone CR is text and stays.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        lf += text[i];
    }
    return lf;
}

std::string encodeText(std::string_view text, const TextForm& form) {
    std::string lines;
    lines.reserve(text.size());
    for (char c : text) {
        // The text must hold bare LFs: a CRLF already in it would come out as CR CR LF.
        if (c == '\n' && form.crlf) lines += '\r';
        lines += c;
    }
    switch (form.encoding) {
        case TextForm::Encoding::Utf8: return lines;
        case TextForm::Encoding::Utf8Bom: return std::string(kUtf8Bom) + lines;
        case TextForm::Encoding::Utf16Le: return std::string(kUtf16LeBom) + toUtf16(lines, false);
        case TextForm::Encoding::Utf16Be: return std::string(kUtf16BeBom) + toUtf16(lines, true);
    }
    return lines;
}
