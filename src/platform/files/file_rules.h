#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// What every platform's file code (data_file, atomic_write) decides alike;
// only how a file's kind is learnt and how it is opened differ.

enum class FileKind { Regular, Folder, Fifo, Device, Socket, Other };

// Why a file of this kind is not read, as the messages put it ("a FIFO, not a
// file"); "" for a regular file.
const char* notReadableBecause(FileKind kind);
// Why it is not written over ("it is a folder, not a file"); "" for a regular file.
const char* notReplaceableBecause(FileKind kind);

// "64 MiB", or "1000 bytes" for a size that is no whole number of MiB.
std::string sizeText(size_t bytes);

// The temporary file a write of target goes through is ".TARGET." and this
// many random characters.
constexpr size_t kTempSuffix = 6;
// How old a temporary file of this game must be before a later write
// removes it: a write in progress takes far less.
constexpr int kStaleTempSeconds = 60;
// Whether name is a temporary file a killed write of this game leaves behind
// in the folder of target: one of target itself, or of a settings (.ini) or
// replay (.replay) file.
bool isOurTemporary(std::string_view name, std::string_view target);
