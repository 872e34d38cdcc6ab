#include "platform/video/window_failure.h"

// X, Wayland and the page each give SDL a reason of their own.
std::string windowFailureReason(const std::string& sdlError) { return sdlError; }
