// Two games on one home share the settings file: each save writes only what
// that game changed since its own last save, under the file's lock, so
// neither loses the other's changes and the later change of a key wins.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <sys/wait.h>

#include "config/settings.h"
#include "support/temp_dir.h"

namespace {

Settings readBack(const std::string& path) { return SettingsFile::load(path).stored; }

TEST(SharedSettings, TheLaterChangeOfAKeyWinsAndOtherKeysStay) {
    TempDir dir;
    const std::string path = dir.file("settings.ini");
    SettingsFile a = SettingsFile::load(path);
    SettingsFile b = SettingsFile::load(path);
    Settings playA = a.stored, playB = b.stored;

    playA.musicVolume = 90;
    ASSERT_TRUE(a.remember(playA, "music_volume"));
    playB.musicVolume = 80;
    ASSERT_TRUE(b.remember(playB, "music_volume"));
    playA.effectsVolume = 40;
    ASSERT_TRUE(a.remember(playA, "effects_volume"));
    playB.stickThreshold = 70;
    ASSERT_TRUE(b.remember(playB, "stick_threshold"));

    const Settings file = readBack(path);
    EXPECT_EQ(file.musicVolume, 80);  // B's, the later
    EXPECT_EQ(file.effectsVolume, 40);
    EXPECT_EQ(file.stickThreshold, 70);
}

int valueOf(const Settings& s, const std::string& key) {
    return key == "music_volume" ? s.musicVolume : s.effectsVolume;
}

// One game's saves of its own key, in a process of its own, while the other
// game saves another key. Before each save its own key must still be what it
// saved last: else the other wrote back what it had read before that save.
// Exits 1 then.
[[noreturn]] void saveInTurn(const std::string& path, const std::string& own, int rounds) {
    SettingsFile file = SettingsFile::load(path);
    Settings play = file.stored;
    bool lost = false;
    for (int i = 1; i <= rounds; ++i) {
        Settings now;
        std::vector<SettingsProblem> problems;
        parseSettings(readWholeFile(path), now, problems);
        lost = lost || valueOf(now, own) != i - 1;
        (own == "music_volume" ? play.musicVolume : play.effectsVolume) = i;
        if (!file.remember(play, own)) _exit(2);
    }
    _exit(lost ? 1 : 0);
}

TEST(SharedSettings, TwoGamesSavingAtOnceKeepBothChanges) {
    TempDir dir;
    const std::string path = dir.file("settings.ini");
    constexpr int kRounds = 100;
    // Both start from a file with the two keys at 0.
    Settings zero;
    zero.musicVolume = 0;
    zero.effectsVolume = 0;
    SettingsFile first = SettingsFile::load(path);
    ASSERT_TRUE(first.remember(zero, "music_volume"));
    ASSERT_TRUE(first.remember(zero, "effects_volume"));

    pid_t games[2];
    games[0] = fork();
    if (games[0] == 0) saveInTurn(path, "music_volume", kRounds);
    games[1] = fork();
    if (games[1] == 0) saveInTurn(path, "effects_volume", kRounds);
    for (const pid_t game : games) {
        ASSERT_GT(game, 0);
        int status = 0;
        ASSERT_EQ(waitpid(game, &status, 0), game);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "a save wrote back the other game's older value";
    }
    const Settings file = readBack(path);
    EXPECT_EQ(file.musicVolume, kRounds);
    EXPECT_EQ(file.effectsVolume, kRounds);
}

}  // namespace
