#include <windows.h>

#include "platform/presenter.h"

namespace {

// Wine's own export; Windows has no such function.
bool underWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// Wine shows the host's folders under \\?\unix.
bool hostHasRenderNode() {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(L"\\\\?\\unix\\dev\\dri\\renderD*", &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return true;
}

}  // namespace

// Every Windows desktop has Direct3D, which SDL's renderer uses there. Under
// Wine, Direct3D is drawn by the host's OpenGL and names a made-up adapter,
// so only the host tells: as on Linux, without a GPU render node its GL is
// software, where Direct3D takes a whole core and loses frames to any other
// load, and the surface way takes a tenth of that.
bool gpuLikely() { return !underWine() || hostHasRenderNode(); }
