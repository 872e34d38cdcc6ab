// The thirteen music tracks, each described by a plan the composer turns into a
// Standard MIDI File.
#pragma once

#include <string>
#include <vector>

#include "composer.h"

namespace datagen {

const std::vector<SongPlan>& songCatalogue();
// "" when every track has a harmony, a percussion colour and a plan of
// sections of its own; else which two tracks share one.
std::string catalogueFault(const std::vector<SongPlan>& catalogue);
void writeSong(const SongPlan& plan, const std::string& directory);

}  // namespace datagen
