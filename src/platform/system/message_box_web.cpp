// In a page the message is written into the page itself, over the canvas:
// a browser's alert box would stop the page and say nothing of where it came from.
#include <emscripten.h>

#include "platform/system/message_box.h"

namespace {
EM_JS(void, orqShowPageMessage, (const char* text), {
    var message = UTF8ToString(text);
    if (Module["showMessage"]) {
        Module["showMessage"](message);
    } else {
        console.warn(message);
    }
});
}  // namespace

void showMessageBox(const std::string& text) { orqShowPageMessage(text.c_str()); }
void showStartupError(const std::string& text) { orqShowPageMessage(text.c_str()); }
void showRefusal(const std::string& text) { orqShowPageMessage(text.c_str()); }
