#include "scenes/scene.h"
#include "scenes/scripts.h"

// TODO(scripts): the schedule.
void FillStage2(Scene&) {}
