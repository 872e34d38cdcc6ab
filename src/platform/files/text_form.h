#pragma once
#include <string>
#include <string_view>

// How a text file the player may edit is stored: Notepad saves UTF-8 with or
// without a byte order mark, or "Unicode" (UTF-16 with one), with CRLF line
// ends; a file is written back as it was read, never in a mix.
struct TextForm {
    enum class Encoding { Utf8, Utf8Bom, Utf16Le, Utf16Be };
    Encoding encoding = Encoding::Utf8;
    bool crlf = false;
    bool operator==(const TextForm&) const = default;
};

// The form of a new file here: UTF-8, with the platform's line ends.
TextForm newTextForm();

// The file's bytes as UTF-8 with LF line ends. form's encoding is the one its
// byte order mark names (UTF-8 without one); its line ends are those of the
// first line, and stay as they are in a file of one line. Text that is not
// valid UTF-16 reads as U+FFFD.
std::string decodeText(std::string_view bytes, TextForm& form);

// UTF-8 text with LF line ends as bytes stored in form.
std::string encodeText(std::string_view text, const TextForm& form);
