#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// What the game hears through: sound effects mixed by the device and MIDI
// tracks played by its synthesizer. The real form is SDL's audio device with
// FluidSynth; the offline form (offline_audio.h) renders on demand, for tests,
// the headless runner and machines without sound.

// Every device mixes to this: 44.1 kHz, 16-bit signed, two channels interleaved.
constexpr int kAudioRate = 44100;
constexpr int kAudioChannels = 2;

// The format of a PCM sound as a WAV file gives it.
struct PcmFormat {
    int channels = 0;
    int samplesPerSecond = 0;
    int avgBytesPerSecond = 0;
    int blockAlign = 0;
    int bitsPerSample = 0;
};

// One standard MIDI file on the device's synthesizer. Deleting it ends it.
class MidiPlayer {
public:
    virtual ~MidiPlayer() = default;
    // Hands the player the whole file; false if it is refused.
    virtual bool load(const uint8_t* midi, size_t size) = 0;
    // Starts the loaded file from its beginning, played `plays` times in all.
    virtual void play(int plays) = 0;
    // Stops the file and silences every note at once.
    virtual void stop() = 0;
    // True once its plays have run out (notes may still ring); players that
    // cannot tell say false.
    virtual bool finished() const { return false; }
    // The track's own level on this synthesizer, a factor on the music's
    // level (1: as the file says).
    virtual void setLevel(float /*gain*/) {}
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Converts the sound once to the device's format and keeps it; returns its
    // handle, or -1 when the format cannot be played.
    virtual int addSound(const PcmFormat& format, const uint8_t* data, size_t size) = 0;
    // Plays the sound once from its beginning; if it is still sounding it is
    // cut off first, so a sound never overlaps with itself.
    virtual void restartSound(int sound) = 0;
    virtual void removeSound(int sound) = 0;

    // False when there is no synthesizer at all.
    virtual bool hasSynth() const = 0;
    // A fresh player on the synthesizer; null when none can be made.
    virtual std::unique_ptr<MidiPlayer> newMidiPlayer() = 0;
    // The SoundFont file the synthesizer plays (links followed), "" for none.
    virtual std::string soundFont() const { return ""; }

    // True when the sound reaches a loudspeaker.
    virtual bool audible() const = 0;

    // Levels of the music and of the effects, 0 (silent) to 1 (as made),
    // before the output's limiter.
    virtual void setVolumes(float /*music*/, float /*effects*/) {}
    // While paused nothing sounds and nothing moves on: music and effects
    // resume where they stood.
    virtual void setPaused(bool /*paused*/) {}
};

// Where the music comes from: the tracks rendered at build time (the same
// synthesizer, SoundFont and gain, played back for a fraction of the cost),
// or FluidSynth playing them live, for a SoundFont of the player's own.
enum class MusicPath { Rendered, Live };

// The real device when the sound card can be opened; otherwise a silent one,
// and one line on standard error says so. Played live, the SoundFont is
// loaded once, on a thread of its own; music started before it is in begins
// when it is. Rendered music is played live where the build has FluidSynth
// and a soundFont is given or the data has no renderings (said on standard
// error); builds without FluidSynth play the renderings whatever the path.
// Only the game's main opens it: tests and the runner use OfflineAudio.
// soundFont "" looks in the standard places.
std::unique_ptr<AudioDevice> openAudioDevice(const std::string& soundFont = "", MusicPath path = MusicPath::Rendered);
