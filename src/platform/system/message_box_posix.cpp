#include "platform/system/message_box.h"

// Started from a terminal or by the desktop, the game's standard error is
// kept: the journal has what the terminal would have shown.
void showRefusal(const std::string&) {}
