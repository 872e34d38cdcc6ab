// The files on the player's side (settings, kept replays, --record) as a
// hostile file or an unlucky player leaves them: nothing is written over what
// is not a regular file, nothing the player wrote is lost, names never clash,
// and what is echoed from a file is printable.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "config/settings.h"
#include "platform/files/atomic_write.h"
#include "platform/files/user_folders.h"
#include "platform/system/printable.h"
#include "replay/replay_file.h"
#include "replay/replay_store.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Names what stands at the path itself: lstat does not follow links, so a link is told apart from
// its target. A regular file also brings its contents, so comparing with "file:new" checks kind
// and text at once. Only regular files are opened, since opening a FIFO to read would wait for a
// writer. When lstat fails for whatever reason, such as a missing parent folder, the answer is
// "missing".
std::string kindOf(const fs::path& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return "missing";
    if (S_ISREG(info.st_mode)) return "file:" + readWholeFile(path);
    if (S_ISLNK(info.st_mode)) return "link";
    if (S_ISDIR(info.st_mode)) return "folder";
    if (S_ISFIFO(info.st_mode)) return "fifo";
    if (S_ISCHR(info.st_mode)) return "device";
    return "other";
}

// What is at the path written to before the write.
enum class Before {
    Nothing,
    File,
    Fifo,
    Folder,
    Device,
    LinkToFile,
    RelativeLinkChain,
    LinkToFifo,
    LinkLoop,
    NoFolder
};

// One row of the table: what to set up, whether writeFileAtomically should succeed, and what must
// be found afterwards.
struct WriteCase {
    const char* name;
    Before before;
    bool written;
    std::string after;        // kindOf the path afterwards
    std::string targetAfter;  // kindOf the link's target afterwards, "" when none
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class WritingOver : public ::testing::TestWithParam<WriteCase> {};

// Puts one kind of thing at settings.ini, writes "new" there once, and compares the result, the
// path and, for links, the target with the row.
TEST_P(WritingOver, ReplacesOnlyRegularFilesAndFollowsLinks) {
    const WriteCase& c = GetParam();
    TempDir dir;
    fs::path path = dir.path / "settings.ini";
    const fs::path target = dir.path / "dotfiles" / "orq.ini";
    // Made in each case, so the link cases only have to create the target itself. The relative
    // link below also names this folder.
    fs::create_directories(target.parent_path());
    switch (c.before) {
        case Before::Nothing: break;
        case Before::File: dir.write("settings.ini", "old"); break;
        case Before::Fifo: ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); break;
        case Before::Folder: fs::create_directory(path); break;
        // Making a device node usually takes privileges an ordinary user lacks, so the row is
        // skipped where mknod fails.
        case Before::Device:
            // The null device's numbers, in our own folder: as root a rename
            // over /dev/null would break it for the whole machine.
            if (mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) GTEST_SKIP() << "no mknod here";
            break;
        case Before::LinkToFile:
            std::ofstream(target) << "old";
            fs::create_symlink(target, path);
            break;
        case Before::RelativeLinkChain:
            std::ofstream(target) << "old";
            // The chain is settings.ini to middle to dotfiles/orq.ini. Both links hold relative
            // paths, which count from the folder the link is in, not from the working directory of
            // the test.
            fs::create_symlink("dotfiles/orq.ini", dir.path / "middle");
            fs::create_symlink("middle", path);
            break;
        case Before::LinkToFifo:
            ASSERT_EQ(mkfifo(target.c_str(), 0600), 0);
            fs::create_symlink(target, path);
            break;
        case Before::LinkLoop:
            // settings.ini points to loop-b and loop-b back to settings.ini, so following them
            // never reaches a file. The write has to give up with an error and leave the link in
            // place.
            fs::create_symlink("loop-b", path);
            fs::create_symlink("settings.ini", dir.path / "loop-b");
            break;
        // The parent folder is deliberately not created. The last check of the test makes sure the
        // failed write did not create it either.
        case Before::NoFolder: path = dir.path / "not-made" / "settings.ini"; break;
    }
    std::string error;
    EXPECT_EQ(writeFileAtomically(path, "new", error), c.written) << error;
    // The message must hold the path the caller gave, even where the obstacle is the target of a
    // link, so that the player recognises it.
    if (!c.written) { EXPECT_NE(error.find(path.string()), std::string::npos) << error; }
    EXPECT_EQ(kindOf(path), c.after);
    if (!c.targetAfter.empty()) { EXPECT_EQ(kindOf(target), c.targetAfter); }
    if (c.before == Before::NoFolder) { EXPECT_FALSE(fs::exists(path.parent_path())); }
}

// In the two link rows that succeed, the path stays "link" and the target becomes "file:new". A
// rename straight over the path would show up as "file:new" at the path and "file:old" at the
// target.
INSTANTIATE_TEST_SUITE_P(
    Table, WritingOver,
    ::testing::Values(WriteCase{"nothing_there_is_created", Before::Nothing, true, "file:new", ""},
                      WriteCase{"a_file_is_replaced", Before::File, true, "file:new", ""},
                      WriteCase{"a_fifo_is_left_alone", Before::Fifo, false, "fifo", ""},
                      WriteCase{"a_folder_is_left_alone", Before::Folder, false, "folder", ""},
                      WriteCase{"a_device_is_left_alone", Before::Device, false, "device", ""},
                      WriteCase{"a_link_keeps_and_its_file_is_replaced", Before::LinkToFile, true, "link", "file:new"},
                      WriteCase{"relative_links_are_followed", Before::RelativeLinkChain, true, "link", "file:new"},
                      WriteCase{"a_link_to_a_fifo_is_left_alone", Before::LinkToFifo, false, "link", "fifo"},
                      WriteCase{"a_link_loop_is_left_alone", Before::LinkLoop, false, "link", ""},
                      WriteCase{"a_missing_folder_is_not_made", Before::NoFolder, false, "missing", ""}));

// An ordinary write also clears old temporaries out of its folder. Writing settings.ini removes
// the leftover of a replay as well, so the cleanup is not limited to the name being written.
TEST(AtomicWrite, RemovesStaleTemporariesOfKilledWritesOnly) {
    TempDir dir;
    // Creates a file and sets its access and modification times back by twice kStaleTempSeconds,
    // well past the limit. Returning the name lets the lists below be filled in place.
    const auto aged = [&](const std::string& name) {
        const std::string file = dir.write(name, "partial");
        const utimbuf old{std::time(nullptr) - 2 * kStaleTempSeconds, std::time(nullptr) - 2 * kStaleTempSeconds};
        utime(file.c_str(), &old);
        return name;
    };
    const std::vector<std::string> gone = {aged(".settings.ini.Ab12Cd"), aged(".2026-12-20_05-03-12.replay.x9Y8z7")};
    // Each of these differs from a removable file in one way: the first is fresh, the second
    // belongs to .bashrc, the third ends in eight characters instead of six, and the last has no
    // leading dot. The substr cuts the folder and its slash off the full path that dir.write
    // returns.
    const std::vector<std::string> kept = {
        dir.write(".settings.ini.fresh1", "in progress").substr(dir.path.string().size() + 1), aged(".bashrc.Ab12Cd"),
        aged(".settings.ini.toolong1"), aged("settings.ini.Ab12Cd")};
    std::string error;
    ASSERT_TRUE(writeFileAtomically(dir.path / "settings.ini", "x", error)) << error;
    for (const std::string& name : gone) EXPECT_FALSE(fs::exists(dir.path / name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(dir.path / name)) << name;
}

TEST(AtomicWrite, ANewFileNeverTakesATakenName) {
    TempDir dir;
    const fs::path path = dir.write("a.replay", "first");
    std::string error;
    // Where writeFileAtomically replaces a regular file, this call must report the clash and leave
    // "first" as it was, so that the caller can choose another name.
    EXPECT_EQ(writeNewFileAtomically(path, "second", error), NewFile::NameTaken);
    EXPECT_EQ(readWholeFile(path), "first");
    EXPECT_EQ(writeNewFileAtomically(dir.path / "b.replay", "second", error), NewFile::Written) << error;
    EXPECT_EQ(readWholeFile(dir.path / "b.replay"), "second");
}

// A writer killed at any moment leaves no file at the name or a whole one,
// never an empty file: the test pauses a writer (a child process) after its
// temporary file is whole and before it takes the name, and kills it there.
TEST(AtomicWrite, ANewFileKilledBeforeItIsNamedLeavesNoFile) {
    TempDir dir;
    const fs::path path = dir.path / "2027-01-03_12-00-00.replay";
    const std::string text(20000, 'r');
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Set after the fork, so only the child pauses and the parent's own write at the end does
        // not. The pause of 20 s outlasts the polling below, which sleeps for at most 1000 times
        // 10 ms, or 10 s.
        setenv("ORQ_TEST_PAUSE_BEFORE_NAMING_MS", "20000", 1);
        std::string error;
        writeNewFileAtomically(path, text, error);
        // Ends the child without running destructors or exit handlers, so it neither goes on into
        // the parent's half of the test nor cleans up its copies of the parent's objects.
        _exit(0);
    }
    // The temporary file is whole: the writer is in its pause.
    const auto wholeTemporary = [&] {
        for (const fs::directory_entry& e : fs::directory_iterator(dir.path)) {
            // A temporary is known by its leading dot, and as whole by its size: below 20000 bytes
            // the child is still writing.
            if (e.path().filename().string().starts_with(".") && e.file_size() == text.size()) return true;
        }
        return false;
    };
    for (int i = 0; i < 1000 && !wholeTemporary(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(wholeTemporary());
    EXPECT_EQ(kindOf(path), "missing");
    // SIGTERM comes first to give a handler, if there is one, 5 ms to act. SIGKILL cannot be
    // caught, so the child ends before its pause does. Neither way of dying may leave a file at
    // the name.
    kill(child, SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    kill(child, SIGKILL);
    // Waits until the child is really gone, so that nothing can still appear in the folder when
    // the path is looked at.
    waitpid(child, nullptr, 0);
    EXPECT_EQ(kindOf(path), "missing");
    // The next write of the name is whole.
    std::string error;
    EXPECT_EQ(writeNewFileAtomically(path, text, error), NewFile::Written) << error;
    EXPECT_EQ(kindOf(path), "file:" + text);
}

// Covers three answers: a free name in an existing folder is writable, a name under missing
// folders is not, and neither is a FIFO. The question itself must leave no file or folder behind.
TEST(AtomicWrite, WritabilityIsToldWithoutWriting) {
    TempDir dir;
    std::string error;
    EXPECT_TRUE(checkWritable(dir.path / "new.replay", error)) << error;
    EXPECT_FALSE(fs::exists(dir.path / "new.replay"));
    EXPECT_FALSE(checkWritable(dir.path / "no" / "such" / "new.replay", error));
    EXPECT_FALSE(fs::exists(dir.path / "no"));
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    EXPECT_FALSE(checkWritable(dir.path / "fifo", error));
    EXPECT_NE(error.find("FIFO"), std::string::npos) << error;
}

TEST(UserFolders, AreMadeForThePlayerAlone) {
    TempDir dir;
    std::string error;
    // All three levels are missing at first. Each one made on the way must be open to its owner
    // alone (mode 0700), not just the last.
    ASSERT_TRUE(makeUserFolder(dir.path / "share" / "orq" / "replays", error)) << error;
    for (const fs::path& made :
         {dir.path / "share", dir.path / "share" / "orq", dir.path / "share" / "orq" / "replays"}) {
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
    }
    // One already there keeps its own.
    EXPECT_NE(fs::status(dir.path).permissions() & fs::perms::all, fs::perms::none);
}

// Two games with one home finish plays in the same second: every play is kept.
TEST(ReplayStore, GamesSavingInTheSameSecondKeepEveryPlay) {
    // Each thread has a ReplayStore of its own, as separate games would, so the stores share
    // nothing but the folder. Clashes must therefore be settled by the files themselves.
    TempDir dir;
    constexpr int kGames = 8, kPlays = 4;
    std::vector<std::thread> games;
    for (int g = 0; g < kGames; ++g) {
        games.emplace_back([&, g] {
            ReplayStore store(dir.path, 1000);
            for (int p = 0; p < kPlays; ++p) store.add("play " + std::to_string(g) + "/" + std::to_string(p) + "\n", 0);
        });
    }
    for (std::thread& t : games) t.join();
    // Every play has a text of its own, such as "play 3/2", so 8 times 4 = 32 different texts
    // means none was overwritten or cut short. The set compares contents, whatever names the store
    // chose.
    std::set<std::string> texts;
    for (const auto& entry : fs::directory_iterator(dir.path)) texts.insert(readWholeFile(entry.path()));
    EXPECT_EQ(texts.size(), size_t{kGames * kPlays});
}

// What the player wrote is never replaced by defaults it could not read.
enum class Damage { TooLarge, Fifo, Folder, LinkLoop };

struct UnreadableCase {
    const char* name;
    Damage damage;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

class UnreadableSettings : public ::testing::TestWithParam<UnreadableCase> {};

// Loads settings that cannot be read, then changes volume and mute three times. Each of the six
// saves must report failure, the path must stay as it was, and the changes must still hold in
// memory.
TEST_P(UnreadableSettings, AreNeverWrittenOverAndChangesLastTheRun) {
    TempDir dir;
    const fs::path path = dir.path / "settings.ini";
    std::string huge;
    switch (GetParam().damage) {
        case Damage::TooLarge:
            // A valid line followed by 2 MiB of comment signs. The good line at the front must not
            // tempt the loader into keeping that part and later saving it over the rest.
            huge = "music_volume = 40\n" + std::string(size_t{2} << 20, '#');
            dir.write("settings.ini", huge);
            break;
        case Damage::Fifo: ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); break;
        case Damage::Folder: fs::create_directory(path); break;
        // The link names itself, so it can never be resolved.
        case Damage::LinkLoop: fs::create_symlink("settings.ini", path); break;
    }
    // For the large file this holds the full text, so the comparison afterwards would notice a
    // single changed byte.
    const std::string before = kindOf(path);
    // Capturing starts before the load, so the one line allowed covers the load and all six saves
    // together.
    testing::internal::CaptureStderr();
    SettingsFile file = SettingsFile::load(path.string());
    Settings current = file.stored;
    for (int step = 0; step < 3; ++step) {
        // The steps give 0, 10 and 20, so the stored volume must end at 20 even though each
        // remember returned false.
        current.musicVolume = 10 * step;
        EXPECT_FALSE(file.remember(current, "music_volume"));
        current.mute = !current.mute;
        EXPECT_FALSE(file.remember(current, "mute"));
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(kindOf(path), before);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("will not be saved"), std::string::npos) << said;
    // The run goes on with the changes.
    EXPECT_EQ(file.stored.musicVolume, 20);
    EXPECT_EQ(file.stored.mute, current.mute);
}

INSTANTIATE_TEST_SUITE_P(Table, UnreadableSettings,
                         ::testing::Values(UnreadableCase{"too_large", Damage::TooLarge},
                                           UnreadableCase{"fifo", Damage::Fifo},
                                           UnreadableCase{"folder", Damage::Folder},
                                           UnreadableCase{"link_loop", Damage::LinkLoop}));

// Both games load the file before either saves, so the second still has a music volume of 50 in
// memory. Its save names only effects_volume and must leave the 60 in the file alone; writing out
// all its settings would bring back 50.
TEST(SettingsFile, EachSaveKeepsWhatAnotherGameChangedMeanwhile) {
    TempDir dir;
    const std::string path = dir.write("settings.ini", "# mine\nmusic_volume = 50\neffects_volume = 50\n");
    SettingsFile first = SettingsFile::load(path);
    SettingsFile second = SettingsFile::load(path);
    Settings a = first.stored, b = second.stored;
    a.musicVolume = 60;
    ASSERT_TRUE(first.remember(a, "music_volume"));
    b.effectsVolume = 30;
    ASSERT_TRUE(second.remember(b, "effects_volume"));
    // And by hand, between two saves of the first game.
    std::ofstream(path, std::ios::app) << "stick_threshold = 70\n";
    a.mute = true;
    // The first game still remembers an effects volume of 50 and has not seen the stick_threshold
    // line. Saving "mute" must keep both the 30 and the 70 now in the file.
    ASSERT_TRUE(first.remember(a, "mute"));
    const SettingsFile now = SettingsFile::load(path);
    EXPECT_EQ(now.stored.musicVolume, 60);
    EXPECT_EQ(now.stored.effectsVolume, 30);
    EXPECT_EQ(now.stored.stickThreshold, 70);
    EXPECT_TRUE(now.stored.mute);
    // A result of 0 means the text starts with the player's own comment line, so saving did not
    // rebuild the file from the settings alone.
    EXPECT_EQ(now.text.rfind("# mine\n", 0), 0u) << now.text;
}

// A settings.ini linked into a dotfiles folder stays a link, in both states
// of its target.
TEST(SettingsFile, ALinkedFileIsWrittenThroughTheLink) {
    TempDir dir;
    fs::create_directories(dir.path / "dotfiles");
    const fs::path target = dir.path / "dotfiles" / "orq.ini";
    const fs::path path = dir.path / "settings.ini";
    fs::create_symlink(target, path);
    for (const char* volume : {"60", "70"}) {  // the target not made yet, then there
        SettingsFile file = SettingsFile::load(path.string());
        // A link whose target does not exist yet counts as a file still to be made, not as an
        // unreadable one, so saving must remain possible.
        EXPECT_FALSE(file.locked);
        Settings current = file.stored;
        current.musicVolume = std::stoi(volume);
        ASSERT_TRUE(file.remember(current, "music_volume"));
        // The first pass creates the target with 60 and the second changes it to 70. The link has
        // to survive both.
        EXPECT_TRUE(fs::is_symlink(path));
        EXPECT_NE(readWholeFile(target).find(std::string("music_volume = ") + volume), std::string::npos);
    }
}

TEST(SettingsFile, AFailedSaveIsSaidOncePerRun) {
    TempDir dir;
    // A plain file stands where a folder is needed, so orq cannot be made beneath it. This fails
    // for root too, whom permission bits would not stop.
    const std::string blocker = dir.write("plain-file", "x");
    SettingsFile file = SettingsFile::load(blocker + "/orq/settings.ini");
    Settings current = file.stored;
    testing::internal::CaptureStderr();
    // Five different volumes make five failed saves, yet only one line may reach stderr.
    for (int volume : {90, 80, 70, 60, 50}) {
        current.musicVolume = volume;
        EXPECT_FALSE(file.remember(current, "music_volume"));
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("not saved"), std::string::npos) << said;
    EXPECT_EQ(readWholeFile(blocker), "x");
}

// Bytes a shared file or the environment brings in reach the terminal as text.
struct EchoCase {
    const char* name;
    std::string said;  // what the game says about the file
    std::string tail;  // what must still be in it, past the hostile bytes
};

void PrintTo(const EchoCase& c, std::ostream* os) { *os << c.name; }

// The version holds terminal sequences: one that sets the window title, one that clears the screen
// and one that moves the cursor home. Once the escape byte is shown as text, "[2J" remains as
// harmless characters, which is what the tail looks for.
EchoCase replayNote() {
    Replay r;
    r.gameVersion = "9\x1B]0;owned\x07\x1B[2J\x1B[H";
    return {"replay_game_field", replayVersionNote(r), "[2J"};
}

// The length is given because a string built from the bare literal would end at the NUL. The 22
// characters reach past it to the end of "more", without the newline. If no problem is reported,
// the empty text fails the search for the tail.
EchoCase settingsProblem() {
    Settings s;
    std::vector<SettingsProblem> problems;
    parseSettings(std::string("mute = tr\0ue, and more\n", 22), s, problems);
    return {"settings_value_with_nul", problems.empty() ? "" : problems[0].what, "and more"};
}

// The input line starting with "k" carries a colour sequence where a token is expected. The
// parser's error must quote it with "31m" still readable; an empty error would fail the test.
EchoCase replayToken() {
    Replay r;
    std::string error;
    parseReplay(
        "ORQ replay\nformat 1\ngame 1\ndata 0123456789abcdef\nseed 1\nstarted x\nfrom 0 1 0 0 0 0 0 0\n"
        "k 1 \x1B[31m tail\nend 0 close\n",
        r, error);
    return {"replay_input_token", error, "31m"};
}

class EchoedText : public ::testing::TestWithParam<EchoCase> {};

TEST_P(EchoedText, HoldsNoControlBytes) {
    const EchoCase& c = GetParam();
    // Finding the tail shows that the message quotes the text past the control bytes, and did not
    // pass by being empty or cut off there.
    EXPECT_NE(c.said.find(c.tail), std::string::npos) << c.said;
    // The unsigned type matters: where char is signed, UTF-8 bytes from 0x80 up would be negative
    // and fail the comparison with 0x20.
    for (unsigned char ch : c.said) EXPECT_TRUE(ch >= 0x20 && ch != 0x7F) << int(ch) << " in " << printable(c.said);
    // These two bytes are U+009B in UTF-8, a single character some terminals take as the start of
    // a control sequence. Both bytes pass the check above, so the pair is looked for separately.
    EXPECT_EQ(c.said.find("\xC2\x9B"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Table, EchoedText, ::testing::Values(replayNote(), settingsProblem(), replayToken()));

// Tabs and well-formed UTF-8 pass through unchanged. Other control characters, newline included,
// and malformed bytes become \x and two capital hex digits.
TEST(Printable, KeepsTextAndUtf8AndShowsTheRestAsBytes) {
    EXPECT_EQ(printable("Réplay \xE2\x9C\x93 ok\t"), "Réplay \xE2\x9C\x93 ok\t");
    // The length of 6 keeps the NUL and what follows it: a, NUL, b, escape, newline and delete.
    EXPECT_EQ(printable(std::string("a\0b\x1B\n\x7F", 6)), "a\\x00b\\x1B\\x0A\\x7F");
    // The literal is split because a hex escape takes in every hex digit after it, so the "1"
    // would otherwise become part of \x9B.
    EXPECT_EQ(printable("\xC2\x9B"
                        "1m"),
              "\\xC2\\x9B1m");                       // C1 control
    EXPECT_EQ(printable("\xC0\xAF"), "\\xC0\\xAF");  // overlong
    // The first byte announces three, as in the check mark above, whose last byte \x93 is missing
    // here. Both bytes must be shown, not dropped.
    EXPECT_EQ(printable("\xE2\x9C"), "\\xE2\\x9C");  // cut short
}

}  // namespace
