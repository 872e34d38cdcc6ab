// The music where FluidSynth is at hand: the tracks as rendered at build
// time, unless the player asks for them live, a SoundFont of the player's own
// is given, or the data has no renderings.
#include <cstdio>
#include <filesystem>

#include "platform/audio/midi_synth.h"
#include "platform/audio/music_source.h"
#include "platform/audio/rendered_music.h"

std::unique_ptr<MusicSource> openMusicSource(const AudioLock& lock, const std::string& soundFont, MusicPath path) {
    if (path == MusicPath::Rendered && soundFont.empty()) {
        // A track whose rendering is refused is played live.
        LiveMusic live = [lock] { return MidiSynth::createLoadingSoundFont(lock, ""); };
        if (holdsRenderings(kRenderedMusicFolder))
            return std::make_unique<RenderedMusic>(kRenderedMusicFolder, lock, false, std::move(live));
        // The renderer makes the folder before it looks for a SoundFont: an
        // empty one means it found none, no folder that it never ran.
        std::error_code ec;
        if (std::filesystem::is_directory(kRenderedMusicFolder, ec)) {
            std::fprintf(stderr,
                         "orq: the data has no rendered music in %s/ (the build found no SoundFont to render it "
                         "with); the music is played live\n",
                         kRenderedMusicFolder);
        } else {
            std::fprintf(stderr,
                         "orq: the data has no rendered music: it has no %s/ folder (the build's orq_music target, "
                         "which scripts/play.sh builds, makes it); the music is played live\n",
                         kRenderedMusicFolder);
        }
    }
    // The SoundFont takes a tenth of a second or more to load: the first
    // frame does not wait for it, and music asked for meanwhile starts once it is in.
    return MidiSynth::createLoadingSoundFont(lock, soundFont);
}
