/*
 * Gives fixed absolute paths, tried in the order listed, and a hint naming the package to install.
 */
#include "platform/text/hud_font.h"

std::vector<std::string> hudFontPlaces() {
    return {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
    };
}

const char* hudFontMissingHint() { return "install fonts-dejavu-core"; }
