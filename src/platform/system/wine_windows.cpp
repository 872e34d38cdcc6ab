#include "platform/system/wine_windows.h"

#include <windows.h>

bool underWine() {
    // Wine's own export; Windows has no such function.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

bool wineHostHasRenderNode() {
    if (!underWine()) return false;
    // Wine shows the host's folders under \\?\unix.
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(L"\\\\?\\unix\\dev\\dri\\renderD*", &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return true;
}
