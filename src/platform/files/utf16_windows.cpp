/*
 * Converts between UTF-8 and UTF-16 and puts Windows error codes into words. Both conversions call
 * Windows twice, first for the length and then for the text. windowsErrorText looks in its own
 * table first, then asks the system, and hands the answer back through toUtf8.
 */
#include "platform/files/utf16_windows.h"

#include <windows.h>

std::wstring toUtf16(const std::string& utf8) {
    // Windows fails a conversion of length 0, so empty text is answered here.
    if (utf8.empty()) return {};
    // The length is passed explicitly, so n counts no terminating zero and the string gets none as
    // a character.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string toUtf8(const std::wstring& utf16) {
    if (utf16.empty()) return {};
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), n, nullptr, nullptr);
    return out;
}

namespace {

// Windows' own words for the errors a player meets most, where they are
// terse or name what a player never handles ("Invalid handle").
struct PlainWords {
    unsigned long code;
    const char* words;
};
constexpr PlainWords kPlainWords[] = {
    {ERROR_FILE_NOT_FOUND, "there is no such file"},
    {ERROR_PATH_NOT_FOUND, "there is no such folder"},
    {ERROR_ACCESS_DENIED, "access is denied"},
    {ERROR_INVALID_HANDLE, "it is not a file (a device, or a name Windows keeps for itself)"},
    {ERROR_SHARING_VIOLATION, "another program has it open"},
    {ERROR_DISK_FULL, "the disk is full"},
    {ERROR_HANDLE_DISK_FULL, "the disk is full"},
    {ERROR_WRITE_PROTECT, "the disk is write-protected"},
    {ERROR_INVALID_NAME, "the name is not one Windows allows"},
};

}  // namespace

std::string windowsErrorText(unsigned long code) {
    for (const PlainWords& plain : kPlainWords) {
        if (plain.code == code) return plain.words;
    }
    wchar_t* text = nullptr;
    const DWORD n =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // A code the system has no text for, say 99999, reads "error 99999".
    std::wstring message = n ? std::wstring(text, n) : L"error " + std::to_wstring(code);
    if (text) LocalFree(text);
    // System messages end in a period and a line break; without them the words fit inside a longer
    // message.
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.')) {
        message.pop_back();
    }
    return toUtf8(message);
}
