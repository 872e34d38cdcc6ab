#include "scenes/scene.h"
#include "scenes/scripts.h"

// TODO(scripts): the schedule.
void FillTitle(Scene&) {}
