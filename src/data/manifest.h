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
// in tools/datagen/pictures.cpp.

// PICTURE(id, file name, width, height)
#define ORQ_PICTURE_FILES(PICTURE)                     \
    PICTURE(Bg01, "bg01.bmp", 2462, 480)               \
    PICTURE(Tama3, "tama3.bmp", 12, 12)                \
    PICTURE(JikiImage, "jikiimage.bmp", 100, 53)       \
    PICTURE(Zako1, "zako1_changedsize.bmp", 56, 101)   \
    PICTURE(Zako2, "zako2_changedsize.bmp", 135, 56)   \
    PICTURE(Zako3, "zako3_changedsize.bmp", 160, 160)  \
    PICTURE(Zako4, "zako4_changedsize.bmp", 99, 32)    \
    PICTURE(Zako5, "zako5_changedsize.bmp", 48, 88)    \
    PICTURE(Zako6, "zako6_changedsize.bmp", 56, 47)    \
    PICTURE(Zako9, "zako9_changedsize.bmp", 248, 192)  \
    PICTURE(Zako10, "zako10_changedsize.bmp", 56, 56)  \
    PICTURE(Zako11, "zako11_changedsize.bmp", 56, 50)  \
    PICTURE(Zako12, "zako12_changedsize.bmp", 56, 38)  \
    PICTURE(Zako13, "zako13_changedsize.bmp", 294, 230) \
    PICTURE(Zako14, "zako14_changedsize.bmp", 274, 190) \
    PICTURE(Zako8, "zako8_changedsize.bmp", 56, 56)    \
    PICTURE(Tobiru1, "Tobiru1.bmp", 1280, 480)         \
    PICTURE(Basutabu, "Basutabu.bmp", 1075, 480)       \
    PICTURE(Op, "OP.bmp", 640, 480)                    \
    PICTURE(StaffRoll, "staffroll.bmp", 640, 2400)     \
    PICTURE(Push, "push.bmp", 304, 27)                 \
    PICTURE(Exp1, "Exp1.bmp", 80, 80)                  \
    PICTURE(Exp2, "Exp2.bmp", 80, 80)                  \
    PICTURE(Exp3, "Exp3.bmp", 80, 80)                  \
    PICTURE(Exp4, "Exp4.bmp", 80, 80)

// The sound effects, in slot order (Sound, characters/character.h).
#define ORQ_SOUND_FILES(SOUND)                \
    SOUND("sample.wav")   /* BossArrives */     \
    SOUND("jikifire.wav") /* PlayerShot */      \
    SOUND("jikisi.wav")   /* PlayerDestroyed */ \
    SOUND("zakohit.wav")  /* Hit */             \
    SOUND("zakosi.wav")   /* EnemyDestroyed */  \
    SOUND("bosssi.wav")   /* BossDestroyed */   \
    SOUND("tobiru.wav")   /* TobiSeriVoice */   \
    SOUND("bus.wav")      /* BasySeriVoice */

// The music: the playlist's tracks, then those the scenes' characters start.
#define ORQ_MUSIC_FILES(MUSIC)                                                                                \
    MUSIC("crystal_r.mid") MUSIC("db.mid") MUSIC("Ravin'_U.mid") MUSIC("samurai.mid") MUSIC("sigh3.mid")     \
        MUSIC("prophesy.mid") MUSIC("BetheWind.mid") MUSIC("brave.mid") MUSIC("int01.mid") MUSIC("2.mid")    \
            MUSIC("battle2.mid") MUSIC("P-07.mid") MUSIC("ENDING.mid")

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
#define ORQ_SOUND_ROW(file) {file, DataKind::Sound},
#define ORQ_MUSIC_ROW(file) {file, DataKind::Music},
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
