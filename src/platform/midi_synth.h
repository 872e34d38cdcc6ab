#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

// The standard places of a General MIDI SoundFont, in the order they are tried;
// TimGM6mb comes last, as the small fallback.
const std::vector<std::string>& soundFontPlaces();
// The first of those that exists, or "" when none does.
std::string findSoundFont();

// One FluidSynth synthesizer at kAudioRate with the SoundFont loaded once
// (samples loaded as presets are chosen). Every track gets a fresh player on
// it. Without a SoundFont it still plays, in silence.
class MidiSynth {
public:
    // Null when FluidSynth cannot make a synthesizer. soundFont "" searches
    // the standard places; if nothing is found one line on standard error
    // names them.
    static std::unique_ptr<MidiSynth> create(const std::string& soundFont = "");
    ~MidiSynth();
    MidiSynth(const MidiSynth&) = delete;
    MidiSynth& operator=(const MidiSynth&) = delete;

    bool hasSoundFont() const { return soundFontId_ >= 0; }
    std::unique_ptr<MidiPlayer> newPlayer();
    // Writes frames interleaved stereo frames of synthesised sound into out
    // (overwrites), full scale 1.0.
    void render(float* out, int frames);
    // Level of the music, 0 to 1.
    void setVolume(float volume);

    // While an audio thread renders, players lock it out around their changes.
    void setLock(void (*lock)(void*), void (*unlock)(void*), void* context);

private:
    struct Fluid;
    explicit MidiSynth(std::unique_ptr<Fluid> fluid);
    std::unique_ptr<Fluid> fluid_;
    int soundFontId_ = -1;
};
