// The thirteen music tracks, each described by a plan the composer turns into a
// Standard MIDI File.
#pragma once

#include "composer.h"

#include <string>
#include <vector>

namespace datagen {

const std::vector<SongPlan>& songCatalogue();
void writeSong(const SongPlan& plan, const std::string& directory);

}  // namespace datagen
