// The music where FluidSynth is at hand: the tracks played live.
#include <cstdio>

#include "platform/midi_synth.h"
#include "platform/music_source.h"

std::unique_ptr<MusicSource> openMusicSource(const AudioLock& lock, const std::string& soundFont) {
    // The SoundFont takes a tenth of a second or more to load: the first
    // frame does not wait for it, and music asked for meanwhile starts once it is in.
    return MidiSynth::createLoadingSoundFont(lock, soundFont);
}
