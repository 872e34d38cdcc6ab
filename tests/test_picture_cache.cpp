#include <gtest/gtest.h>

#include <fcntl.h>

#include <string>
#include <sys/stat.h>

#include "headless/bmp_writer.h"
#include "platform/video/picture_cache.h"
#include "support/temp_dir.h"

namespace {

void writePicture(const std::string& path, int width, int height, uint16_t colour) {
    Surface s(width, height);
    s.fill(colour);
    ASSERT_TRUE(writeBmp(path, s));
}

// Gives the file a modification time of its own, whatever the clock's grain.
void setModified(const std::string& path, time_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

const uint16_t kRed = rgb565(255, 0, 0);
const uint16_t kBlue = rgb565(0, 0, 255);
const uint16_t kWhite = rgb565(255, 255, 255);

TEST(PictureCache, SurfacesLoadingTheSameFileShareOneDecodedPicture) {
    TempDir dir;
    const std::string path = dir.file("shot.bmp");
    writePicture(path, 12, 12, kRed);
    setModified(path, 1000);
    Surface first(12, 12), second(12, 12);
    ASSERT_TRUE(loadPicture(path, first));
    ASSERT_TRUE(loadPicture(path, second));
    EXPECT_TRUE(second.sharesPixelsWith(first));
    EXPECT_EQ(second.pixel(11, 11), kRed);

    // Same size, same time: taken as the same file and not read again.
    writePicture(path, 12, 12, kBlue);
    setModified(path, 1000);
    Surface third(12, 12);
    ASSERT_TRUE(loadPicture(path, third));
    EXPECT_TRUE(third.sharesPixelsWith(first));
    EXPECT_EQ(third.pixel(0, 0), kRed);
}

TEST(PictureCache, AChangedFileIsReadAgain) {
    struct Change {
        const char* name;
        int width;  // of the rewritten file
        time_t modified;
    };
    const Change changes[] = {{"new_time_same_size", 8, 2000}, {"new_size_same_time", 9, 1000}};
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("picture.bmp");
        writePicture(path, 8, 4, kRed);
        setModified(path, 1000);
        Surface s(8, 4);
        ASSERT_TRUE(loadPicture(path, s));
        ASSERT_EQ(s.pixel(0, 0), kRed);

        writePicture(path, c.width, 4, kBlue);
        setModified(path, c.modified);
        ASSERT_TRUE(loadPicture(path, s));
        EXPECT_EQ(s.pixel(7, 3), kBlue);
    }
}

TEST(PictureCache, ALoadRepairsAPictureChangedInMemory) {
    TempDir dir;
    const std::string path = dir.file("picture.bmp");
    writePicture(path, 6, 6, kRed);
    Surface prototype(6, 6), copy(6, 6);
    ASSERT_TRUE(loadPicture(path, prototype));
    ASSERT_TRUE(loadPicture(path, copy));
    copy.fill(kWhite);
    EXPECT_EQ(prototype.pixel(0, 0), kRed);  // the shared picture is untouched
    ASSERT_TRUE(loadPicture(path, copy));
    EXPECT_EQ(copy.pixel(5, 5), kRed);
}

TEST(PictureCache, EachSizeGetsTheTopLeftOfTheFile) {
    TempDir dir;
    const std::string path = dir.file("picture.bmp");
    Surface file(10, 10);
    file.fill(kRed);
    file.setPixel(2, 2, kBlue);
    ASSERT_TRUE(writeBmp(path, file));
    Surface whole(10, 10), corner(3, 3);
    ASSERT_TRUE(loadPicture(path, whole));
    ASSERT_TRUE(loadPicture(path, corner));
    EXPECT_EQ(corner.pixel(2, 2), kBlue);
    EXPECT_EQ(corner.pixel(0, 0), kRed);
    EXPECT_EQ(whole.pixel(9, 9), kRed);
}

TEST(PictureCache, AMissingOrBrokenFileLeavesTheSurfaceAsItWas) {
    TempDir dir;
    const std::string path = dir.file("picture.bmp");
    writePicture(path, 4, 4, kRed);
    setModified(path, 1000);
    Surface s(4, 4);
    ASSERT_TRUE(loadPicture(path, s));

    dir.write("picture.bmp", "BM broken");
    EXPECT_FALSE(loadPicture(path, s));
    EXPECT_EQ(s.pixel(0, 0), kRed);
    std::filesystem::remove(path);
    EXPECT_FALSE(loadPicture(path, s));
    EXPECT_EQ(s.pixel(3, 3), kRed);

    // Back with the first version's size and time: read afresh, not taken
    // from what was decoded before the file broke.
    writePicture(path, 4, 4, kBlue);
    setModified(path, 1000);
    EXPECT_TRUE(loadPicture(path, s));
    EXPECT_EQ(s.pixel(0, 0), kBlue);
}

// What a thread decoded ahead is what loadPicture hands out, as if it had
// read the file itself; what it could not decode, or what changed since it
// read it, loadPicture reads afresh.
TEST(PictureCache, PreloadedPicturesAreTakenAsTheFilesWere) {
    TempDir dir;
    const std::string kept = dir.file("kept.bmp"), changed = dir.file("changed.bmp"), broken = dir.file("broken.bmp");
    writePicture(kept, 5, 5, kRed);
    writePicture(changed, 5, 5, kRed);
    setModified(kept, 1000);
    setModified(changed, 1000);
    dir.write("broken.bmp", "BM broken");
    preloadPictures({{kept, 5, 5}, {changed, 5, 5}, {broken, 5, 5}, {dir.file("missing.bmp"), 5, 5}});
    Surface first(5, 5);
    ASSERT_TRUE(loadPicture(kept, first));  // waits for the preload
    EXPECT_EQ(first.pixel(4, 4), kRed);

    // Same size and time: the preloaded pixels, not read again.
    writePicture(kept, 5, 5, kBlue);
    setModified(kept, 1000);
    Surface second(5, 5);
    ASSERT_TRUE(loadPicture(kept, second));
    EXPECT_TRUE(second.sharesPixelsWith(first));
    EXPECT_EQ(second.pixel(0, 0), kRed);

    writePicture(changed, 5, 5, kBlue);
    setModified(changed, 2000);
    Surface s(5, 5);
    ASSERT_TRUE(loadPicture(changed, s));
    EXPECT_EQ(s.pixel(2, 2), kBlue);

    // Left to loadPicture, which fails as without a preload.
    s.fill(kWhite);
    EXPECT_FALSE(loadPicture(broken, s));
    EXPECT_FALSE(loadPicture(dir.file("missing.bmp"), s));
    EXPECT_EQ(s.pixel(0, 0), kWhite);
    writePicture(broken, 5, 5, kBlue);
    EXPECT_TRUE(loadPicture(broken, s));
    EXPECT_EQ(s.pixel(4, 0), kBlue);
}

}  // namespace
