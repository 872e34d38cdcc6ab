/*
 * Picks the folder's path from the environment alone, without creating it or checking that it
 * exists.
 */
#include "platform/user_folders.h"

#include <cstdlib>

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
    // The XDG variable wins even when HOME is unset: with XDG_DATA_HOME at /data the result is
    // /data/orq.
    if (fs::path base = absoluteFrom(config ? "XDG_CONFIG_HOME" : "XDG_DATA_HOME"); !base.empty()) return base / "orq";
    const fs::path home = absoluteFrom("HOME");
    if (home.empty()) return {};
    return config ? home / ".config" / "orq" : home / ".local" / "share" / "orq";
}
