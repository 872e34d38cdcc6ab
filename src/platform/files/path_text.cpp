/*
 * Copies bytes to and from std::u8string, the type by which std::filesystem knows text as UTF-8.
 */
#include "platform/files/path_text.h"

std::string pathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path pathFromText(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}
