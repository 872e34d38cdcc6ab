#include "platform/files/utf16_windows.h"
#include "platform/system/process.h"
#include "platform/text/hud_font.h"

// Windows has no DejaVu: the font ships beside the program.
std::vector<std::string> hudFontPlaces() {
    const std::filesystem::path folder = runningProgram().parent_path();
    return {toUtf8((folder / L"DejaVuSans-Bold.ttf").wstring())};
}

const char* hudFontMissingHint() { return "DejaVuSans-Bold.ttf belongs beside orq.exe; unpack the whole zip again"; }
