/*
 * Finds the player's folders from environment variables and makes them on request. userFolder only
 * works out a path and touches no disk; makeUserFolder walks a path from its top and makes what is
 * missing.
 */
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "platform/files/user_folders.h"

namespace fs = std::filesystem;

namespace {

// An environment variable naming an absolute folder, else empty.
fs::path absoluteFrom(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || !*value || !fs::path(value).is_absolute()) return {};
    return value;
}

}  // namespace

fs::path userFolder(UserFolder which) {
    const bool config = which == UserFolder::Config;
    // The XDG variable wins; HOME is asked only when it gives nothing.
    if (fs::path base = absoluteFrom(config ? "XDG_CONFIG_HOME" : "XDG_DATA_HOME"); !base.empty()) return base / "orq";
    const fs::path home = absoluteFrom("HOME");
    if (home.empty()) return {};
    return config ? home / ".config" / "orq" : home / ".local" / "share" / "orq";
}

bool makeUserFolder(const fs::path& folder, std::string& error) {
    fs::path made;
    for (const fs::path& part : folder) {
        made /= part;
        // EEXIST also comes for a plain file, so the last step checks what is really there.
        if (mkdir(made.c_str(), 0700) == 0 || errno == EEXIST) continue;
        // Some file systems (the browser's) refuse to make "/" with another error.
        const int why = errno;
        struct stat there {};
        if (stat(made.c_str(), &there) == 0 && S_ISDIR(there.st_mode)) continue;
        error = "cannot make " + made.string() + ": " + std::strerror(why);
        return false;
    }
    // Also turns down an empty path, for which the loop does not run.
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = "cannot make " + folder.string() + ": something else is there";
        return false;
    }
    return true;
}
