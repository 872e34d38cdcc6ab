#pragma once
#include <filesystem>
#include <string>

// Paths as the game's texts hold them, in UTF-8, on every platform. A plain
// std::filesystem::path(std::string) or path.string() would take the narrow
// text in Windows' ANSI code page there, which cannot hold every letter.
std::string pathText(const std::filesystem::path& path);
std::filesystem::path pathFromText(const std::string& text);
