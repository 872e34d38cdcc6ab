#pragma once
#include <memory>

#include "platform/audio/audio.h"
#include "platform/audio/effect_mixer.h"
#include "platform/audio/music_source.h"
#include "platform/audio/output_stage.h"

// A device without a sound card: it keeps the sounds and players like the real
// one and produces its output only when asked. Silent in the headless runner
// and without sound; tests render it to hear what the game would.
class OfflineAudio : public AudioDevice {
public:
    // Without music the players accept their tracks and stay silent.
    explicit OfflineAudio(std::unique_ptr<MusicSource> music = nullptr);
    ~OfflineAudio() override;

    int addSound(const PcmFormat& format, const uint8_t* data, size_t size) override;
    void restartSound(int sound) override;
    void removeSound(int sound) override;
    bool hasSynth() const override { return true; }
    std::unique_ptr<MidiPlayer> newMidiPlayer() override;
    std::string soundFont() const override { return synth_ ? synth_->soundFont() : ""; }
    bool audible() const override { return false; }
    void setVolumes(float music, float effects) override;
    void setPaused(bool paused) override { paused_ = paused; }
    bool paused() const { return paused_; }

    // The next frames stereo frames of music and effects.
    void render(int16_t* out, int frames);
    bool sounding(int sound) const { return mixer_.sounding(sound); }
    const OutputLimiter& limiter() const { return output_.limiter(); }

private:
    std::unique_ptr<MusicSource> synth_;
    EffectMixer mixer_;
    bool paused_ = false;
    OutputMix output_;
};
