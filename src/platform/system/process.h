#pragma once
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

// What the programs ask of the process and the system around it.

// The running program's own file; empty when it cannot be told.
std::filesystem::path runningProgram();

// A stream on what standard output was, for output that must have it to
// itself; standard output itself then goes to standard error. Null when it
// cannot be had.
std::FILE* takeStandardOutput();

// name opened for writing from its start, as a stream. Opened without
// waiting: a FIFO that nobody reads is refused, where a plain open would block
// for good. Null, with why, when it cannot be opened.
std::FILE* openOutputFile(const std::string& name, std::string& why);

// The calendar parts of a moment, in UTC.
std::tm utcTime(std::time_t when);
