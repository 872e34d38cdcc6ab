#pragma once
// Why no window could be made, in words a player can act on.
#include <string>

// SDL's reason for a failed window, or a truer one where the system left
// SDL none of its own.
std::string windowFailureReason(const std::string& sdlError);
