#pragma once
#include <array>
#include <string>

class AudioDevice;

// The game's sound-effect slots: the WAV files of the data manifest's sound
// rows, each in the slot of its row (of 100), converted once to the device's
// format.
class SoundEffects {
public:
    static constexpr int kSlots = 100;

    ~SoundEffects();
    // Empties the slots and plays them through device from now on; true when
    // the device reaches a loudspeaker.
    bool InitSound(AudioDevice& device);
    // Empties every slot and lets go of the device.
    void ReleaseSound();
    // Reads the WAV file into the slot; true on success. A file that cannot be
    // opened is reported in a message box and on standard error; every failure
    // leaves the slot empty and writes one line naming the file and the reason.
    bool LoadSound(int slot, const std::string& file);
    // Plays the slot from its beginning, cutting it off if it still sounds.
    // 0 when it plays; -1 for an empty slot, which stays silent.
    int PlaySound(int slot);
    bool filled(int slot) const { return slot >= 0 && slot < kSlots && slots_[slot] >= 0; }

private:
    AudioDevice* device_ = nullptr;
    std::array<int, kSlots> slots_ = emptySlots();  // the device's sound handles, -1 when empty

    static std::array<int, kSlots> emptySlots() {
        std::array<int, kSlots> a;
        a.fill(-1);
        return a;
    }
};

// Loads every effect of the manifest into its slot, once per process.
void LoadSoundEffects(SoundEffects& sound);
