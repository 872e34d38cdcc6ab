/*
 * Small POSIX helpers: the program's path, standard output set apart for the caller, and a time in
 * UTC.
 */
#include "platform/process.h"

#include <unistd.h>

std::filesystem::path runningProgram() {
    std::error_code ec;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) program.clear();
    return program;
}

std::FILE* takeStandardOutput() {
    // Text still buffered would otherwise come out on standard error.
    std::fflush(stdout);
    std::FILE* out = fdopen(dup(STDOUT_FILENO), "w");
    dup2(STDERR_FILENO, STDOUT_FILENO);
    return out;
}

std::tm utcTime(std::time_t when) {
    std::tm parts{};
    gmtime_r(&when, &parts);
    return parts;
}
