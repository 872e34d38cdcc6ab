#include <filesystem>
#include <system_error>

#include "platform/video/presenter.h"

// Any GPU the kernel drives has a render node; without one GL can only be
// software. Looking costs nothing, while loading the GL stack to ask would
// map tens of megabytes.
bool gpuLikely() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    }
    return false;
}
