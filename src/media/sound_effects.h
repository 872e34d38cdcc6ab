#pragma once
#include <string>

// The game's sound-effect slots: eight WAV files in slots 0..7.
class SoundEffects {
public:
    bool InitSound();
    void ReleaseSound();
    bool LoadSound(int slot, const std::string& file);
    int PlaySound(int slot);
};

// Loads the eight effects into their slots, once per process.
void LoadSoundEffects(SoundEffects& sound);
