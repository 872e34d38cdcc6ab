#include "platform/presenter.h"

// Every Windows desktop has Direct3D, which SDL's renderer uses there.
bool gpuLikely() { return true; }
