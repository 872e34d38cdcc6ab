#pragma once
#include <filesystem>
#include <string>
#include <string_view>

// Replaces the file at path through a temporary file in the same folder,
// flushed to the disc and then renamed over it, so a reader sees either the
// old or the new file, never a part. Creates missing folders. False and a
// reason ("cannot write PATH: ...") when it fails; the old file is left alone.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view text, std::string& error);
