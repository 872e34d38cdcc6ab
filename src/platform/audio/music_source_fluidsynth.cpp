// The music where FluidSynth is at hand: the tracks as rendered at build
// time, unless the player asks for them live, a SoundFont of the player's own
// is given, or the data has no renderings.
#include <cstdio>

#include "platform/audio/midi_synth.h"
#include "platform/audio/music_source.h"
#include "platform/audio/rendered_music.h"

std::unique_ptr<MusicSource> openMusicSource(const AudioLock& lock, const std::string& soundFont, MusicPath path) {
    if (path == MusicPath::Rendered && soundFont.empty()) {
        if (holdsRenderings(kRenderedMusicFolder)) return std::make_unique<RenderedMusic>(kRenderedMusicFolder, lock);
        std::fprintf(stderr,
                     "orq: the data has no rendered music in %s/ (the build found no SoundFont to render it "
                     "with); the music is played live\n",
                     kRenderedMusicFolder);
    }
    // The SoundFont takes a tenth of a second or more to load: the first
    // frame does not wait for it, and music asked for meanwhile starts once it is in.
    return MidiSynth::createLoadingSoundFont(lock, soundFont);
}
