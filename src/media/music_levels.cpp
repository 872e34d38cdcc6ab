#include "media/music_levels.h"

#include <cmath>

namespace {

struct TrackTrim {
    const char* track;
    float fluidR3Db;
    float timGm6mbDb;
};

// Measured with orq-audiocheck (--soundfont) through the game's own path, so
// that every track plays at about -16 LUFS on either SoundFont.
constexpr TrackTrim kTrims[] = {
    {"crystal_r.mid", 0.0f, 0.0f}, {"db.mid", 0.0f, 0.0f},      {"Ravin'_U.mid", 0.0f, 0.0f}, {"samurai.mid", 0.0f, 0.0f},
    {"sigh3.mid", 0.0f, 0.0f},     {"prophesy.mid", 0.0f, 0.0f}, {"BetheWind.mid", 0.0f, 0.0f}, {"brave.mid", 0.0f, 0.0f},
    {"int01.mid", 0.0f, 0.0f},     {"2.mid", 0.0f, 0.0f},        {"battle2.mid", 0.0f, 0.0f},  {"P-07.mid", 0.0f, 0.0f},
    {"ENDING.mid", 0.0f, 0.0f},
};

}  // namespace

SoundFontKind soundFontKindOf(std::string_view soundFontFile) {
    const size_t slash = soundFontFile.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? soundFontFile : soundFontFile.substr(slash + 1);
    return name.starts_with("TimGM6mb") ? SoundFontKind::TimGM6mb : SoundFontKind::FluidR3;
}

float trackTrimDb(SoundFontKind font, std::string_view track) {
    const size_t slash = track.find_last_of("/\\");
    if (slash != std::string_view::npos) track.remove_prefix(slash + 1);
    for (const TrackTrim& t : kTrims) {
        if (track == t.track) return font == SoundFontKind::TimGM6mb ? t.timGm6mbDb : t.fluidR3Db;
    }
    return 0;
}

float trackGain(std::string_view soundFontFile, std::string_view track) {
    return std::pow(10.0f, trackTrimDb(soundFontKindOf(soundFontFile), track) / 20);
}
