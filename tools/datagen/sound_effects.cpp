#include "sound_effects.h"
namespace datagen {
const std::vector<SoundSpec>& soundCatalogue() { static std::vector<SoundSpec> s; return s; }
void writeSound(const SoundSpec&, const std::string&) {}
}
