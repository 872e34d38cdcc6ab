// The music where there is no FluidSynth: the tracks rendered at build time,
// in the data folder (the game's working folder by the time sound opens).
#include "platform/audio/music_source.h"
#include "platform/audio/rendered_music.h"

std::unique_ptr<MusicSource> openMusicSource(const AudioLock& lock, const std::string& /*soundFont*/,
                                             MusicPath /*path*/) {
    return std::make_unique<RenderedMusic>(kRenderedMusicFolder, lock);
}
