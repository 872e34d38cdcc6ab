#include "platform/hud_font.h"
#include "platform/process.h"
#include "platform/utf16_windows.h"

// Windows has no DejaVu: the font ships beside the program.
std::vector<std::string> hudFontPlaces() {
    const std::filesystem::path folder = runningProgram().parent_path();
    return {toUtf8((folder / L"DejaVuSans-Bold.ttf").wstring())};
}

const char* hudFontMissingHint() { return "DejaVuSans-Bold.ttf belongs beside orq.exe; unpack the whole zip again"; }
