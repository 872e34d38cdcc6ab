// The browser's music: the tracks rendered at build time. All but the
// title's arrive while the title plays, so one asked for early begins when
// it is in.
#include "platform/audio/music_source.h"
#include "platform/audio/rendered_music.h"

std::unique_ptr<MusicSource> openMusicSource(const AudioLock& lock, const std::string& /*soundFont*/,
                                             MusicPath /*path*/) {
    return std::make_unique<RenderedMusic>(kRenderedMusicFolder, lock, /*awaitMissing=*/true);
}
