#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "data/manifest.h"

namespace {

namespace fs = std::filesystem;

TEST(DataManifest, NamesEachFileOnceWithASizeForEveryPicture) {
    std::set<std::string> names;
    for (const DataFile& file : kDataFiles) {
        EXPECT_TRUE(names.insert(file.name).second) << file.name << " is listed twice";
        const bool picture = file.kind == DataKind::Picture;
        // Comparing two booleans tests both directions: a picture needs a positive width and
        // height, and a sound or track must not have both.
        EXPECT_EQ(picture, file.width > 0 && file.height > 0) << file.name;
        EXPECT_EQ(std::string(file.name).ends_with(".bmp"), picture) << file.name;
        EXPECT_EQ(std::string(file.name).ends_with(".wav"), file.kind == DataKind::Sound) << file.name;
        EXPECT_EQ(std::string(file.name).ends_with(".mid"), file.kind == DataKind::Music) << file.name;
    }
    for (int i = 0; i < static_cast<int>(kPictureCount); ++i) {
        EXPECT_EQ(pictureFile(static_cast<Picture>(i)).kind, DataKind::Picture) << i;
    }
    for (int slot = 0; slot < static_cast<int>(dataFileCount(DataKind::Sound)); ++slot) {
        EXPECT_EQ(soundFile(slot).kind, DataKind::Sound) << slot;
    }
}

// The effect and track tables are the manifest's sound and music rows, in the
// same order: a slot is its row's place, and the game's names and the files agree.
TEST(DataManifest, TheEffectAndTrackTablesAreItsSoundAndMusicRows) {
    std::vector<std::string> sounds, music;
    for (const DataFile& file : kDataFiles) {
        if (file.kind == DataKind::Sound) sounds.push_back(file.name);
        if (file.kind == DataKind::Music) music.push_back(file.name);
    }
    ASSERT_EQ(sounds.size(), kSounds.size());
    for (int slot = 0; slot < kSoundCount; ++slot) {
        EXPECT_EQ(soundSlot(kSounds[static_cast<size_t>(slot)].id), slot);
        EXPECT_EQ(sounds[static_cast<size_t>(slot)], soundFile(slot).name);
        EXPECT_EQ(sounds[static_cast<size_t>(slot)], kSounds[static_cast<size_t>(slot)].file);
    }
    ASSERT_EQ(music.size(), kTracks.size());
    std::vector<std::string> stage;
    for (size_t i = 0; i < kTracks.size(); ++i) {
        EXPECT_EQ(static_cast<size_t>(kTracks[i].id), i);
        EXPECT_EQ(music[i], kTracks[i].file);
        EXPECT_EQ(findTrack(std::string("some/folder/") + kTracks[i].file), &kTracks[i]);
        if (kTracks[i].role == TrackRole::Stage) stage.push_back(kTracks[i].file);
    }
    EXPECT_EQ(std::vector<std::string>(kPlaylist.begin(), kPlaylist.end()), stage);
    EXPECT_EQ(findTrack("none.mid"), nullptr);
}

// The generator makes exactly the files of the manifest (it refuses to run
// otherwise); the build's data folder holds them and no other file (the
// rendered music has a folder of its own there).
TEST(DataManifest, IsWhatTheGeneratorMade) {
    std::set<std::string> made, listed;
    for (const auto& entry : fs::directory_iterator(ORQ_DATA_DIR)) {
        const std::string name = entry.path().filename().string();
        if (name[0] != '.' && !entry.is_directory()) made.insert(name);
    }
    for (const DataFile& file : kDataFiles) listed.insert(file.name);
    EXPECT_EQ(made, listed);
}

}  // namespace
