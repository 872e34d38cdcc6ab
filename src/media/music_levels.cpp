#include "media/music_levels.h"

#include <cmath>
#include <iterator>

#include "data/manifest.h"

namespace {

struct TrackTrim {
    Track track;
    float fluidR3Db;
    float timGm6mbDb;
};

// Measured with orq-audiocheck (--soundfont) through the game's own path:
// every track at about -17 LUFS on either SoundFont, and its loudest moment
// clear of the limiter's ceiling, 1 dB under full scale (which holds a few of
// TimGM6mb's a little under -17). One row per track of the manifest, in its order.
constexpr TrackTrim kTrims[] = {
    {Track::CrystalRun, -2.2f, 6.0f},   {Track::DarkBass, -2.2f, 6.55f},      {Track::RavinUniverse, -3.6f, 4.5f},
    {Track::SamuraiStar, 2.9f, 3.1f},   {Track::SighOfTheVoid, 2.6f, 2.4f},   {Track::Prophecy, -0.1f, 1.1f},
    {Track::BeTheWind, 2.3f, 5.3f},     {Track::BraveHeart, 3.0f, 1.2f},      {Track::Battlecruiser, 0.5f, 9.2f},
    {Track::CarrierAssault, -2.9f, 5.15f}, {Track::LastFortress, -2.5f, 5.5f}, {Track::Transmission, 1.9f, 7.3f},
    {Track::HomeAgain, 0.9f, 2.4f},
};
static_assert(std::size(kTrims) == kTrackCount, "a level for every track");
constexpr bool trimsInRowOrder() {
    for (std::size_t i = 0; i < kTrackCount; ++i)
        if (kTrims[i].track != kTracks[i].id) return false;
    return true;
}
static_assert(trimsInRowOrder(), "the levels in the manifest's order, one per track");

}  // namespace

SoundFontKind soundFontKindOf(std::string_view soundFontFile) {
    const size_t slash = soundFontFile.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? soundFontFile : soundFontFile.substr(slash + 1);
    return name.starts_with("TimGM6mb") ? SoundFontKind::TimGM6mb : SoundFontKind::FluidR3;
}

float trackTrimDb(SoundFontKind font, std::string_view track) {
    const TrackRow* row = findTrack(track);
    if (!row) return 0;
    const TrackTrim& t = kTrims[static_cast<std::size_t>(row->id)];
    return font == SoundFontKind::TimGM6mb ? t.timGm6mbDb : t.fluidR3Db;
}

float trackGain(std::string_view soundFontFile, std::string_view track) {
    return std::pow(10.0f, trackTrimDb(soundFontKindOf(soundFontFile), track) / 20);
}
