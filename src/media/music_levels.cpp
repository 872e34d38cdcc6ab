#include "media/music_levels.h"

#include <cmath>

namespace {

struct TrackTrim {
    const char* track;
    float fluidR3Db;
    float timGm6mbDb;
};

// Measured with orq-audiocheck (--soundfont) through the game's own path:
// every track at about -17 LUFS on either SoundFont, and its loudest moment
// clear of the limiter's ceiling, 1 dB under full scale (which holds a few of
// TimGM6mb's a little under -17).
constexpr TrackTrim kTrims[] = {
    {"crystal_r.mid", -2.2f, 6.0f}, {"db.mid", -2.2f, 6.55f},     {"Ravin'_U.mid", -3.6f, 4.5f},
    {"samurai.mid", 2.9f, 3.1f},    {"sigh3.mid", 2.6f, 2.4f},    {"prophesy.mid", -0.1f, 1.1f},
    {"BetheWind.mid", 2.3f, 5.3f},  {"brave.mid", 3.0f, 1.2f},    {"int01.mid", 0.5f, 9.2f},
    {"2.mid", -2.9f, 5.15f},        {"battle2.mid", -2.5f, 5.5f}, {"P-07.mid", 1.9f, 7.3f},
    {"ENDING.mid", 0.9f, 2.4f},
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
