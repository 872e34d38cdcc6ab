#include "platform/system/message_box.h"

// A window program's standard error goes nowhere a player looks.
void showRefusal(const std::string& text) { showStartupError(text); }
