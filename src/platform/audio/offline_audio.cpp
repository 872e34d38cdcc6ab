/*
 * Hands effects to the mixer and music to the source, and mixes the two only when render() is
 * called; without a source, the players are silent.
 */
#include "platform/audio/offline_audio.h"

#include <algorithm>

namespace {

class SilentPlayer : public MidiPlayer {
public:
    // Reports success without reading the bytes, so callers need no special case for missing
    // music.
    bool load(const uint8_t*, size_t) override { return true; }
    void play(int) override {}
    void stop() override {}
};

}  // namespace

OfflineAudio::OfflineAudio(std::unique_ptr<MusicSource> music) : synth_(std::move(music)) {}
OfflineAudio::~OfflineAudio() = default;

int OfflineAudio::addSound(const PcmFormat& format, const uint8_t* data, size_t size) {
    std::vector<int16_t> samples;
    if (!convertToDeviceFormat(format, data, size, samples)) return -1;
    return mixer_.add(std::move(samples));
}

void OfflineAudio::restartSound(int sound) { mixer_.restart(sound); }
void OfflineAudio::removeSound(int sound) { mixer_.remove(sound); }

std::unique_ptr<MidiPlayer> OfflineAudio::newMidiPlayer() {
    if (synth_) return synth_->newPlayer();
    return std::make_unique<SilentPlayer>();
}

void OfflineAudio::setVolumes(float music, float effects) {
    if (synth_) synth_->setVolume(music);
    mixer_.setGain(effects);
}

void OfflineAudio::render(int16_t* out, int frames) {
    if (paused_) {
        // Neither the music nor the mixer is asked for frames here, so a pause does not move them
        // on.
        std::fill(out, out + static_cast<size_t>(frames) * kAudioChannels, int16_t{0});
        return;
    }
    output_.render(synth_.get(), mixer_, out, frames);
}
