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
    {Track::CrystalRun, 6.40f, 6.50f},     {Track::DarkBass, 6.20f, 7.45f},      {Track::RavinUniverse, 6.50f, 5.60f},
    {Track::SamuraiStar, 3.10f, 5.80f},    {Track::SighOfTheVoid, 2.10f, 3.00f}, {Track::Prophecy, -0.10f, 3.50f},
    {Track::BeTheWind, 2.90f, 5.90f},      {Track::BraveHeart, 3.10f, 3.70f},    {Track::Battlecruiser, 6.90f, 7.90f},
    {Track::CarrierAssault, 5.70f, 6.65f}, {Track::LastFortress, 4.20f, 4.80f},  {Track::Transmission, 7.70f, 8.40f},
    {Track::HomeAgain, -1.80f, 0.10f},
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
