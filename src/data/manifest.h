#pragma once
#include <array>
#include <cstddef>
#include <string_view>

// Every data file the game reads by name from its data folder, one row each.
// tools/datagen makes exactly these; the catalogue takes its pictures from
// here, the data search and the checksum go through this list, and so do the
// tests. A picture's size is the game's own: its kind's copies are that big,
// and a file is read into a surface of that size whatever it holds.
//
// Adding a picture is a row in ORQ_PICTURE_FILES and the code that paints it
// in tools/datagen/pictures.cpp; adding an effect is a row in ORQ_SOUND_FILES
// and its synthesis in tools/datagen/sound_effects.cpp; adding a track is a
// row in ORQ_MUSIC_FILES, its plan in tools/datagen/songs.cpp and its levels in
// src/media/music_levels.cpp.

// PICTURE(id, file name, width, height)
#define ORQ_PICTURE_FILES(PICTURE)                      \
    PICTURE(Bg01, "bg01.bmp", 2462, 480)                \
    PICTURE(Tama3, "tama3.bmp", 12, 12)                 \
    PICTURE(JikiImage, "jikiimage.bmp", 100, 53)        \
    PICTURE(Zako1, "zako1_changedsize.bmp", 56, 101)    \
    PICTURE(Zako2, "zako2_changedsize.bmp", 135, 56)    \
    PICTURE(Zako3, "zako3_changedsize.bmp", 160, 160)   \
    PICTURE(Zako4, "zako4_changedsize.bmp", 99, 32)     \
    PICTURE(Zako5, "zako5_changedsize.bmp", 48, 88)     \
    PICTURE(Zako6, "zako6_changedsize.bmp", 56, 47)     \
    PICTURE(Zako9, "zako9_changedsize.bmp", 248, 192)   \
    PICTURE(Zako10, "zako10_changedsize.bmp", 56, 56)   \
    PICTURE(Zako11, "zako11_changedsize.bmp", 56, 50)   \
    PICTURE(Zako12, "zako12_changedsize.bmp", 56, 38)   \
    PICTURE(Zako13, "zako13_changedsize.bmp", 294, 230) \
    PICTURE(Zako14, "zako14_changedsize.bmp", 274, 190) \
    PICTURE(Zako8, "zako8_changedsize.bmp", 56, 56)     \
    PICTURE(Tobiru1, "Tobiru1.bmp", 1280, 480)          \
    PICTURE(Basutabu, "Basutabu.bmp", 1075, 480)        \
    PICTURE(Op, "OP.bmp", 640, 480)                     \
    PICTURE(StaffRoll, "staffroll.bmp", 640, 2400)      \
    PICTURE(Push, "push.bmp", 304, 27)                  \
    PICTURE(Exp1, "Exp1.bmp", 80, 80)                   \
    PICTURE(Exp2, "Exp2.bmp", 80, 80)                   \
    PICTURE(Exp3, "Exp3.bmp", 80, 80)                   \
    PICTURE(Exp4, "Exp4.bmp", 80, 80)

// What an effect is for: the checks hold each role to its own shape and level.
enum class SoundRole {
    Warning,   // a boss arrives
    Shot,      // the player's shot, many a second: may sit under the music
    Hit,       // a shot lands: level with the music
    Kill,      // an enemy's explosion
    BossKill,  // a boss's explosion, well over a common kill
    Death,     // the player's explosion
    Voice,     // a demonstration's spoken line
};
// The explosions, held to the shape of a blast.
constexpr bool isExplosion(SoundRole role) {
    return role == SoundRole::Kill || role == SoundRole::BossKill || role == SoundRole::Death;
}

// The sound effects, one row each, in slot order: the slot playSound takes is
// the row's place. SOUND(id of Sound, file name, SoundRole)
#define ORQ_SOUND_FILES(SOUND)                                               \
    SOUND(BossArrives, "sample.wav", Warning)                                \
    SOUND(PlayerShot, "jikifire.wav", Shot)                                  \
    SOUND(PlayerDestroyed, "jikisi.wav", Death)                              \
    SOUND(Hit, "zakohit.wav", Hit)                                           \
    SOUND(EnemyDestroyed, "zakosi.wav", Kill)                                \
    SOUND(BossDestroyed, "bosssi.wav", BossKill)                             \
    SOUND(TobiSeriVoice, "tobiru.wav", Voice) /* the Zako13 demonstration */ \
    SOUND(BasySeriVoice, "bus.wav", Voice)    /* the Zako14 demonstration */

// Where a track plays.
enum class TrackRole {
    Stage,          // the playlist a stage draws from, in the order the draw counts
    Title,          // the title's theme
    Boss,           // a boss fight
    Demonstration,  // the title's two-boss demonstration
    Ending,         // the staff roll
};

// The music, one row each: the playlist's tracks first, then those the
// scenes' characters start. TRACK(id of Track, file name, TrackRole)
#define ORQ_MUSIC_FILES(TRACK)                     \
    TRACK(CrystalRun, "crystal_r.mid", Stage)      \
    TRACK(DarkBass, "db.mid", Stage)               \
    TRACK(RavinUniverse, "Ravin'_U.mid", Stage)    \
    TRACK(SamuraiStar, "samurai.mid", Stage)       \
    TRACK(SighOfTheVoid, "sigh3.mid", Stage)       \
    TRACK(Prophecy, "prophesy.mid", Stage)         \
    TRACK(BeTheWind, "BetheWind.mid", Stage)       \
    TRACK(BraveHeart, "brave.mid", Title)          \
    TRACK(Battlecruiser, "int01.mid", Boss)        \
    TRACK(CarrierAssault, "2.mid", Boss)           \
    TRACK(LastFortress, "battle2.mid", Boss)       \
    TRACK(Transmission, "P-07.mid", Demonstration) \
    TRACK(HomeAgain, "ENDING.mid", Ending)

// The sound-effect slots, as playSound takes them.
enum class Sound {
#define ORQ_SOUND_ID(id, file, role) id,
    ORQ_SOUND_FILES(ORQ_SOUND_ID)
#undef ORQ_SOUND_ID
};
constexpr int kSoundCount = 0
#define ORQ_SOUND_ONE(id, file, role) +1
    ORQ_SOUND_FILES(ORQ_SOUND_ONE)
#undef ORQ_SOUND_ONE
    ;
constexpr int soundSlot(Sound sound) { return static_cast<int>(sound); }

enum class Track {
#define ORQ_TRACK_ID(id, file, role) id,
    ORQ_MUSIC_FILES(ORQ_TRACK_ID)
#undef ORQ_TRACK_ID
};

struct SoundRow {
    Sound id;
    const char* file;
    SoundRole role;
};
inline constexpr auto kSounds = std::to_array<SoundRow>({
#define ORQ_SOUND_ROW(id, file, role) {Sound::id, file, SoundRole::role},
    ORQ_SOUND_FILES(ORQ_SOUND_ROW)
#undef ORQ_SOUND_ROW
});
static_assert(kSounds.size() == kSoundCount);

struct TrackRow {
    Track id;
    const char* file;
    TrackRole role;
};
inline constexpr auto kTracks = std::to_array<TrackRow>({
#define ORQ_TRACK_ROW(id, file, role) {Track::id, file, TrackRole::role},
    ORQ_MUSIC_FILES(ORQ_TRACK_ROW)
#undef ORQ_TRACK_ROW
});
constexpr std::size_t kTrackCount = kTracks.size();

constexpr const SoundRow& soundRow(Sound sound) { return kSounds[static_cast<std::size_t>(sound)]; }
constexpr const TrackRow& trackRow(Track track) { return kTracks[static_cast<std::size_t>(track)]; }
constexpr const char* trackFile(Track track) { return trackRow(track).file; }

// The track of a file name (a path's last part counts), or nullptr.
constexpr const TrackRow* findTrack(std::string_view file) {
    const std::size_t slash = file.find_last_of("/\\");
    if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
    for (const TrackRow& t : kTracks) {
        if (std::string_view(t.file) == file) return &t;
    }
    return nullptr;
}

constexpr std::size_t trackCount(TrackRole role) {
    std::size_t n = 0;
    for (const TrackRow& t : kTracks) n += t.role == role ? 1 : 0;
    return n;
}
// The playlist's tracks, in row order.
constexpr std::size_t kPlaylistTracks = trackCount(TrackRole::Stage);
inline constexpr auto kPlaylist = [] {
    std::array<const char*, kPlaylistTracks> files{};
    std::size_t n = 0;
    for (const TrackRow& t : kTracks)
        if (t.role == TrackRole::Stage) files[n++] = t.file;
    return files;
}();

enum class DataKind { Picture, Sound, Music };

struct DataFile {
    const char* name;
    DataKind kind;
    int width = 0;  // pictures only
    int height = 0;
};

enum class Picture {
#define ORQ_PICTURE_ID(id, file, width, height) id,
    ORQ_PICTURE_FILES(ORQ_PICTURE_ID)
#undef ORQ_PICTURE_ID
        Count,
};
constexpr std::size_t kPictureCount = static_cast<std::size_t>(Picture::Count);

// Every row: the pictures first, in Picture order, then the sounds in slot
// order, then the music.
inline constexpr auto kDataFiles = std::to_array<DataFile>({
#define ORQ_PICTURE_ROW(id, file, width, height) {file, DataKind::Picture, width, height},
#define ORQ_SOUND_ROW(id, file, role) {file, DataKind::Sound},
#define ORQ_MUSIC_ROW(id, file, role) {file, DataKind::Music},
    ORQ_PICTURE_FILES(ORQ_PICTURE_ROW) ORQ_SOUND_FILES(ORQ_SOUND_ROW) ORQ_MUSIC_FILES(ORQ_MUSIC_ROW)
#undef ORQ_PICTURE_ROW
#undef ORQ_SOUND_ROW
#undef ORQ_MUSIC_ROW
});

constexpr const DataFile& pictureFile(Picture picture) { return kDataFiles[static_cast<std::size_t>(picture)]; }

// The sound effect of a slot, 0 up to the number of sounds.
constexpr const DataFile& soundFile(int slot) { return kDataFiles[kPictureCount + static_cast<std::size_t>(slot)]; }

constexpr std::size_t dataFileCount(DataKind kind) {
    std::size_t n = 0;
    for (const DataFile& f : kDataFiles) n += f.kind == kind ? 1 : 0;
    return n;
}

// The row of a file, or nullptr for a name the game does not read.
constexpr const DataFile* findDataFile(std::string_view name) {
    for (const DataFile& f : kDataFiles) {
        if (std::string_view(f.name) == name) return &f;
    }
    return nullptr;
}
