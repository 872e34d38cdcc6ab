/*
 * Keeps the device's handles for the loaded sounds, one per slot, with -1 for an empty slot.
 * InitSound has to come before loading, because a sound is made by the device and its handle means
 * something only there. The device is not owned and must outlive its use here, as the destructor
 * still removes sounds through it.
 */
#include "media/sound_effects.h"

#include <cstdio>
#include <vector>

#include "data/manifest.h"
#include "media/wav_reader.h"
#include "platform/audio/audio.h"
#include "platform/system/message_box.h"

namespace {
const char* const kOpenFailed = "ファイルオープンに失敗しました";  // "Could not open the file."

// One line naming the file and the reason; false, for the caller to return.
bool refused(const std::string& file, const std::string& why) {
    std::fprintf(stderr, "orq: cannot load sound \"%s\": %s\n", file.c_str(), why.c_str());
    return false;
}

}  // namespace

SoundEffects::~SoundEffects() { ReleaseSound(); }

bool SoundEffects::InitSound(AudioDevice& device) {
    // The old handles must go back to the old device before device_ changes.
    ReleaseSound();
    device_ = &device;
    return device.audible();
}

void SoundEffects::ReleaseSound() {
    for (int& sound : slots_) {
        if (sound >= 0 && device_) device_->removeSound(sound);
        sound = -1;
    }
    device_ = nullptr;
}

bool SoundEffects::LoadSound(int slot, const std::string& file) {
    PcmFormat format;
    std::vector<uint8_t> data;
    std::string why;
    const WavResult result = readWav(file, format, data, why);
    // Only a file that cannot be opened brings up the message box; a rejected one is just logged.
    if (result == WavResult::CannotOpen) {
        std::fprintf(stderr, "%s: %s\n", kOpenFailed, file.c_str());
        refused(file, why);
        showMessageBox(std::string(kOpenFailed) + "\n" + file);
        return false;
    }
    if (result != WavResult::Loaded) return refused(file, why);
    if (!device_ || slot < 0 || slot >= kSlots) return false;
    if (data.empty()) return refused(file, "no samples");  // an empty buffer cannot be made
    const int sound = device_->addSound(format, data.data(), data.size());
    if (sound < 0) {
        return refused(file, std::to_string(format.bitsPerSample) + "-bit, " + std::to_string(format.channels) +
                                 "-channel, " + std::to_string(format.samplesPerSecond) + " Hz sound cannot be played");
    }
    // The old sound is removed before its handle is overwritten, or nothing could release it
    // later.
    if (slots_[slot] >= 0) device_->removeSound(slots_[slot]);
    slots_[slot] = sound;
    return true;
}

int SoundEffects::PlaySound(int slot) {
    if (!filled(slot) || !device_) return -1;
    device_->restartSound(slots_[slot]);
    return 0;
}

// A failed load does not stop the others: its slot just stays silent.
void LoadSoundEffects(SoundEffects& sound) {
    // In slot order: the sounds load one after the other.
    for (const SoundRow& row : kSounds) sound.LoadSound(soundSlot(row.id), row.file);
}
