#include "media/sound_effects.h"

// TODO(sound): WAV slots on the audio device.
bool SoundEffects::InitSound() { return false; }
void SoundEffects::ReleaseSound() {}
bool SoundEffects::LoadSound(int, const std::string&) { return false; }
int SoundEffects::PlaySound(int) { return 0; }
void LoadSoundEffects(SoundEffects&) {}
