/*
 * Finds the running executable by reading Linux's /proc/self/exe link.
 */
#include <system_error>

#include "platform/program_file.h"

std::filesystem::path programFile() {
    std::error_code ec;
    std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) file.clear();
    return file;
}
