#include "scenes/scene.h"
#include "scenes/scripts.h"

// TODO(scripts): the schedule.
void FillStage1(Scene&) {}
