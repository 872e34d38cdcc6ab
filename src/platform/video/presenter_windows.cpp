#include "platform/system/wine_windows.h"
#include "platform/video/presenter.h"

// Every Windows desktop has Direct3D, which SDL's renderer uses there. Under
// Wine, Direct3D is drawn by the host's OpenGL and names a made-up adapter,
// so only the host tells: as on Linux, without a GPU render node its GL is
// software, where Direct3D takes a whole core and loses frames to any other
// load, and the surface way takes a tenth of that.
bool gpuLikely() { return !underWine() || wineHostHasRenderNode(); }
