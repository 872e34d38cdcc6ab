// The music where FluidSynth is at hand: the tracks played live, or, when the
// player asks for them, as rendered at build time, unless a SoundFont of the
// player's own is given or the data has no renderings.
#include <filesystem>
#include <system_error>

#include "platform/midi_synth.h"
#include "platform/music_source.h"
#include "platform/rendered_music.h"

std::unique_ptr<MusicSource> openMusicSource(const AudioLock& lock, const std::string& soundFont, MusicPath path) {
    std::error_code ec;
    if (path == MusicPath::Rendered && soundFont.empty() && std::filesystem::is_directory(kRenderedMusicFolder, ec)) {
        return std::make_unique<RenderedMusic>(kRenderedMusicFolder, lock);
    }
    // The SoundFont takes a tenth of a second or more to load: the first
    // frame does not wait for it, and music asked for meanwhile starts once it is in.
    return MidiSynth::createLoadingSoundFont(lock, soundFont);
}
