#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/music_source.h"

// The standard places of a General MIDI SoundFont, in the order they are tried;
// TimGM6mb comes last, as the small fallback.
const std::vector<std::string>& soundFontPlaces();
// The first of those that exists, or "" when none does.
std::string findSoundFont();

// One FluidSynth synthesizer at kAudioRate with the SoundFont loaded once
// (samples loaded as presets are chosen). Every track gets a fresh player on
// it. Without a SoundFont it still plays, in silence.
class MidiSynth : public MusicSource {
public:
    // Null when FluidSynth cannot make a synthesizer. soundFont "" searches
    // the standard places; if nothing is found one line on standard error
    // names them. The SoundFont is loaded before it returns.
    static std::unique_ptr<MidiSynth> create(const std::string& soundFont = "");
    // The same, but the SoundFont loads on a thread of its own, so a window
    // need not wait for it. Until it is in, render() gives silence and the
    // players keep what they are asked (their tracks, play or stop) and act on
    // it as soon as it is: a track playing by then starts from its beginning.
    // lock is the audio thread's, taken whenever those two meet.
    static std::unique_ptr<MidiSynth> createLoadingSoundFont(const AudioLock& lock, const std::string& soundFont = "");
    // Waits for the SoundFont if it is still loading.
    ~MidiSynth() override;
    MidiSynth(const MidiSynth&) = delete;
    MidiSynth& operator=(const MidiSynth&) = delete;

    // False while the SoundFont is still loading.
    bool hasSoundFont() const;
    // Returns once the SoundFont is in, or has failed to load.
    void waitForSoundFont();
    void finishLoading() override { waitForSoundFont(); }
    std::unique_ptr<MidiPlayer> newPlayer() override;
    // Writes frames interleaved stereo frames of synthesised sound into out
    // (overwrites), full scale 1.0. The caller holds the lock.
    void render(float* out, int frames) override;
    // Level of the music, 0 to 1. The caller holds the lock.
    void setVolume(float volume) override;

private:
    struct Fluid;
    explicit MidiSynth(std::unique_ptr<Fluid> fluid);
    static std::unique_ptr<MidiSynth> make(const AudioLock& lock);
    std::unique_ptr<Fluid> fluid_;
};
