// A page has no FluidSynth and no SoundFont: no synthesizer is made, and the
// game's music stays silent.
#include "platform/midi_synth.h"

struct MidiSynth::Fluid {};

const std::vector<std::string>& soundFontPlaces() {
    static const std::vector<std::string> none;
    return none;
}
std::string findSoundFont() { return ""; }
std::unique_ptr<MidiSynth> MidiSynth::create(const std::string&) { return nullptr; }
std::unique_ptr<MidiSynth> MidiSynth::createLoadingSoundFont(const AudioLock&, const std::string&) { return nullptr; }
MidiSynth::~MidiSynth() = default;
bool MidiSynth::hasSoundFont() const { return false; }
void MidiSynth::waitForSoundFont() {}
std::unique_ptr<MidiPlayer> MidiSynth::newPlayer() { return nullptr; }
void MidiSynth::render(float* out, int frames) {
    for (int i = 0; i < frames * kAudioChannels; ++i) out[i] = 0;
}
void MidiSynth::setVolume(float) {}
