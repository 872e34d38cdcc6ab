// The sound effects: the synthesis behind each row of the manifest.
#pragma once

#include <string>
#include <vector>

#include "data/manifest.h"

namespace datagen {

struct SoundSpec {
    Sound sound;                         // its row in the data manifest: its file and its role
    std::vector<float> (*synthesise)();  // mono samples at kSampleRate, -1..1
    const char* file() const { return soundRow(sound).file; }
    // Held to the shape of a blast (explosionFault).
    bool explosion() const { return isExplosion(soundRow(sound).role); }
};

const std::vector<SoundSpec>& soundCatalogue();
void writeSound(const SoundSpec& sound, const std::string& directory);

}  // namespace datagen
