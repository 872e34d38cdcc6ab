// The eight sound effects: file names and the synthesis behind each.
#pragma once

#include <string>
#include <vector>

namespace datagen {

struct SoundSpec {
    const char* file;
    std::vector<float> (*synthesise)();  // mono samples at kSampleRate, -1..1
    bool explosion = false;              // held to the shape of a blast (explosionFault)
};

const std::vector<SoundSpec>& soundCatalogue();
void writeSound(const SoundSpec& sound, const std::string& directory);

}  // namespace datagen
