#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "midi/midi_presets.h"
#include "platform/audio/audio.h"
#include "platform/audio/music_source.h"

// FluidSynth's gain for the music at full volume; each track's own level
// (setLevel) and the music volume multiply it. FluidSynth's default 0.2
// leaves the music far below the effects.
constexpr float kMusicGain = 0.5f;

// The standard places of a General MIDI SoundFont, in the order they are tried;
// TimGM6mb comes last, as the small fallback.
const std::vector<std::string>& soundFontPlaces();
// The first of those that exists, or "" when none does.
std::string findSoundFont();

// How the SoundFont's samples come into memory: those of the presets the
// channels hold, read as they are chosen (a fraction of the memory and the
// load time), or every one as the SoundFont loads.
enum class SampleLoading { AsChosen, AllAtOnce };

// One FluidSynth synthesizer at kAudioRate with the SoundFont loaded once.
// Only the samples of the presets the current track plays with are in memory:
// they are read in on the thread that hands the player its track (or on the
// loading thread), not on the audio thread, and no channel the track leaves
// silent holds a preset. Every track gets a fresh player on it. Without a
// SoundFont it still plays, in silence.
class MidiSynth : public MusicSource {
public:
    // Null when FluidSynth cannot make a synthesizer. soundFont "" searches
    // the standard places; if nothing is found one line on standard error
    // names them. A file that is not a regular one of sensible size is not
    // handed to FluidSynth (said on standard error). The SoundFont is loaded
    // before it returns.
    static std::unique_ptr<MidiSynth> create(const std::string& soundFont = "",
                                             SampleLoading loading = SampleLoading::AsChosen);
    // The same, but the SoundFont loads on a thread of its own, so a window
    // need not wait for it. Until it is in, render() gives silence and the
    // players keep what they are asked (their tracks, play or stop) and act on
    // it as soon as it is: a track playing by then starts from its beginning.
    // lock is the audio thread's, taken whenever those two meet.
    static std::unique_ptr<MidiSynth> createLoadingSoundFont(const AudioLock& lock, const std::string& soundFont = "",
                                                             SampleLoading loading = SampleLoading::AsChosen);
    // Does not wait for a SoundFont still loading: its thread is left to end
    // by itself and touches nothing of the players or the lock afterwards.
    ~MidiSynth() override;
    MidiSynth(const MidiSynth&) = delete;
    MidiSynth& operator=(const MidiSynth&) = delete;

    // False while the SoundFont is still loading.
    bool hasSoundFont() const;
    // Returns once the SoundFont is in, or has failed to load.
    void waitForSoundFont();
    std::unique_ptr<MidiPlayer> newPlayer() override;
    // Writes frames interleaved stereo frames of synthesised sound into out
    // (overwrites), full scale 1.0. The caller holds the lock.
    void render(float* out, int frames) override;
    // Level of the music, 0 to 1. The caller holds the lock.
    void setVolume(float volume) override;
    // The SoundFont it was given or found, links followed; "" for none.
    const std::string& soundFont() const override;
    // The preset each MIDI channel holds, none for a channel given none.
    // Takes the lock.
    std::array<std::optional<MidiPreset>, kMidiChannels> channelPresets() const;

private:
    struct Fluid;
    explicit MidiSynth(std::unique_ptr<Fluid> fluid);
    static std::unique_ptr<MidiSynth> make(const AudioLock& lock, SampleLoading loading);
    std::unique_ptr<Fluid> fluid_;
};
