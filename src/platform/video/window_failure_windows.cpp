#include <windows.h>

#include "platform/files/utf16_windows.h"
#include "platform/video/window_failure.h"

namespace {
// How SDL words a failed CreateWindowEx: its prefix, then GetLastError()'s text.
constexpr const char* kSdlPrefix = "Couldn't create window: ";

std::string withoutFinalStop(std::string text) {
    while (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}
}  // namespace

std::string windowFailureReason(const std::string& sdlError) {
    // CreateWindowEx can fail without setting an error code (Wine's does when
    // the desktop window goes away under it): SDL then words the code left by
    // an earlier call, the "not found" of its own look-ups of its settings in
    // the environment, or none at all.
    const std::string prefix = kSdlPrefix;
    if (sdlError.compare(0, prefix.size(), prefix) != 0) return sdlError;
    const std::string code = withoutFinalStop(sdlError.substr(prefix.size()));
    if (code != windowsErrorText(ERROR_ENVVAR_NOT_FOUND) && code != windowsErrorText(ERROR_SUCCESS)) return sdlError;
    const HWND desktop = GetDesktopWindow();
    const bool desktopThere = desktop && IsWindow(desktop);
    return std::string("Windows refused to create the window without saying why (its desktop window ") +
           (desktopThere ? "is there" : "is gone") + ")";
}
