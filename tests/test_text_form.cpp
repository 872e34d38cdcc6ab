#include <gtest/gtest.h>

#include <string>

#include "config/settings.h"
#include "platform/files/text_form.h"
#include "support/temp_dir.h"

namespace {

using Encoding = TextForm::Encoding;

// "mute = true", "# ö €" and a letter beyond the first plane (U+1F680), as
// Notepad stores them.
struct StoredCase {
    const char* name;
    std::string bytes;
    TextForm form;
};

const std::string kText = "mute = true\n# \xC3\xB6 \xE2\x82\xAC \xF0\x9F\x9A\x80\n";

std::string utf16(bool bigEndian, bool crlf) {
    // The code units of kText, then each as two bytes.
    const char16_t units[] = {u'm',  u'u', u't', u'e',   u' ', u'=',   u' ', u't',   u'r',   u'u', u'e',
                              u'\n', u'#', u' ', 0x00F6, u' ', 0x20AC, u' ', 0xD83D, 0xDE80, u'\n'};
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t u : units) {
        for (int twice = 0; twice < (u == u'\n' && crlf ? 2 : 1); ++twice) {
            const char16_t v = twice == 0 && u == u'\n' && crlf ? u'\r' : u;
            const char hi = static_cast<char>(v >> 8), lo = static_cast<char>(v & 0xFF);
            out += bigEndian ? hi : lo;
            out += bigEndian ? lo : hi;
        }
    }
    return out;
}

void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

class StoredText : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredText, ReadsAsUtf8WithLfAndWritesBackTheSameBytes) {
    const StoredCase& c = GetParam();
    TextForm form{Encoding::Utf8, !c.form.crlf};  // whatever it was before, reading sets it
    EXPECT_EQ(decodeText(c.bytes, form), kText);
    EXPECT_EQ(form, c.form);
    EXPECT_EQ(encodeText(kText, form), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, StoredText,
    ::testing::Values(
        StoredCase{"utf8", "mute = true\n# \xC3\xB6 \xE2\x82\xAC \xF0\x9F\x9A\x80\n", {Encoding::Utf8, false}},
        StoredCase{"utf8_crlf", "mute = true\r\n# \xC3\xB6 \xE2\x82\xAC \xF0\x9F\x9A\x80\r\n", {Encoding::Utf8, true}},
        StoredCase{"utf8_bom_crlf",
                   "\xEF\xBB\xBFmute = true\r\n# \xC3\xB6 \xE2\x82\xAC \xF0\x9F\x9A\x80\r\n",
                   {Encoding::Utf8Bom, true}},
        StoredCase{"utf16le_crlf", utf16(false, true), {Encoding::Utf16Le, true}},
        StoredCase{"utf16le", utf16(false, false), {Encoding::Utf16Le, false}},
        StoredCase{"utf16be_crlf", utf16(true, true), {Encoding::Utf16Be, true}}));

TEST(StoredText, BrokenUtf16ReadsAsReplacementCharacters) {
    TextForm form;
    // A low surrogate alone, a high one before a plain letter, an odd last byte.
    EXPECT_EQ(decodeText(std::string("\xFF\xFE\x00\xDC"
                                     "a\x00\x3D\xD8"
                                     "b\x00"
                                     "c",
                                     11),
                         form),
              "\xEF\xBF\xBD"
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
    EXPECT_EQ(form.encoding, Encoding::Utf16Le);
}

// A settings file Notepad saved as "Unicode": its values count, and a change
// in play keeps it in UTF-16 with CRLF, with no 8-bit line added.
TEST(SettingsFile, UnicodeFileFromNotepadIsReadAndKeptInItsForm) {
    TempDir dir;
    std::string bytes = "\xFF\xFE";
    for (char c : std::string("window_scale = 2\r\nmusic_volume = 40\r\n")) bytes += std::string{c, '\0'};
    const std::string path = dir.write("settings.ini", bytes);
    testing::internal::CaptureStderr();
    SettingsFile file = SettingsFile::load(path);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(file.stored.windowScale, 2);
    EXPECT_EQ(file.stored.musicVolume, 40);

    Settings current = file.stored;
    current.mute = true;
    ASSERT_TRUE(file.remember(current, "mute"));
    std::string expected = "\xFF\xFE";
    for (char c : std::string("window_scale = 2\r\nmusic_volume = 40\r\nmute = true\r\n")) {
        expected += std::string{c, '\0'};
    }
    EXPECT_EQ(readWholeFile(path), expected);
    EXPECT_TRUE(SettingsFile::load(path).stored.mute);
}

}  // namespace
