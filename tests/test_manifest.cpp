/*
 * Checks the data manifest from both sides: its entries must agree with themselves in name, kind
 * and picture size, and the set of names must equal the files in the build's data folder. Both
 * tests start from kDataFiles and share no state.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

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

// The generator makes exactly the files of the manifest (it refuses to run
// otherwise); the build's data folder holds them and nothing else.
TEST(DataManifest, IsWhatTheGeneratorMade) {
    std::set<std::string> made, listed;
    for (const auto& entry : fs::directory_iterator(ORQ_DATA_DIR)) {
        const std::string name = entry.path().filename().string();
        // Names that begin with a dot are left out, so hidden files do not count as extras.
        if (name[0] != '.') made.insert(name);
    }
    for (const DataFile& file : kDataFiles) listed.insert(file.name);
    EXPECT_EQ(made, listed);
}

}  // namespace
