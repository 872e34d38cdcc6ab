#pragma once
// The game keeps every text and path in UTF-8; Windows' own calls take UTF-16.
#include <string>

std::wstring toUtf16(const std::string& utf8);
std::string toUtf8(const std::wstring& utf16);
// The text of a Windows error code (GetLastError), in UTF-8, one line.
std::string windowsErrorText(unsigned long code);
