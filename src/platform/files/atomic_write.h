#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/files/file_rules.h"

// Writes a file through a temporary one in the same folder, flushed to the
// disc and then renamed into place, so a reader sees either the old or the
// new file, never a part; the folder is flushed after the rename.
//
// Only a regular file is ever replaced, and only one the caller may write
// to (a read-only file stays as it is). A symbolic link is followed to the
// file it names, which is replaced in its own folder (the link stays). A
// device, FIFO, socket or folder at the path is refused and left alone. The
// folder must exist: nothing is created but the file. Temporary files of
// writes that were killed (".NAME.XXXXXX" of a settings or replay file, or
// of this file) older than a minute are removed on the way.
//
// False and a reason ("cannot write PATH: ...") when it fails; what was at
// the path is then unchanged.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view text, std::string& error);

enum class NewFile { Written, NameTaken, Failed };
// The same for a file that must not exist yet: the whole file is written
// and flushed under a temporary name, which is then linked to the name only
// if nothing has it (never replacing), so two writers of one name cannot
// overwrite each other and a kill at any moment leaves no file or a whole
// one; NameTaken when something is already there (nothing is written).
NewFile writeNewFileAtomically(const std::filesystem::path& path, std::string_view text, std::string& error);

// Where a write to path lands: symbolic links followed (at most 40, as the
// system does). False, with a reason, for a loop or a link that cannot be read.
bool writeTarget(const std::filesystem::path& path, std::filesystem::path& target, std::string& error);

// Whether the file at path could be written by writeFileAtomically: its
// folder exists and takes new files, and what is there (if anything) is a
// regular file. Nothing is written. False with a reason when it could not.
bool checkWritable(const std::filesystem::path& path, std::string& error);
