#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "config/settings.h"
#include "config/volume_curve.h"
#include "game/app.h"
#include "platform/audio/offline_audio.h"
#include "platform/platform.h"
#include "support/temp_dir.h"

namespace {

// Everything the game reports, each line headed by the number of frames shown so far.
struct FrameTrace : TraceSink {
    explicit FrameTrace(const OffscreenVideo& v) : video(v) {}
    void restart() override { log("restart"); }
    void scene(int from, int to) override { log("scene " + std::to_string(from) + " " + std::to_string(to)); }
    void music(const std::string& track) override { log("music " + track); }
    void stopMusic() override { log("stop_music"); }
    void sound(int slot) override { log("sound " + std::to_string(slot)); }
    void destroyed(const std::string& kind, int x, int y) override {
        log("destroyed " + kind + " " + std::to_string(x) + " " + std::to_string(y));
    }
    void log(const std::string& what) { events.push_back(std::to_string(video.presents()) + " " + what); }
    const OffscreenVideo& video;
    std::vector<std::string> events;
};

// An off-screen video whose full-screen state a test can set.
struct SwitchableVideo : OffscreenVideo {
    bool fullscreen() const override { return full; }
    bool full = true;
};

// Audio that also keeps the last levels and pause it was given, and the size
// of every track it was asked to start playing.
struct LevelAudio : OfflineAudio {
    void setVolumes(float m, float e) override {
        music = m;
        effects = e;
        OfflineAudio::setVolumes(m, e);
    }
    std::unique_ptr<MidiPlayer> newMidiPlayer() override {
        struct Logged : MidiPlayer {
            explicit Logged(std::vector<size_t>& plays) : plays(plays) {}
            bool load(const uint8_t*, size_t bytes) override {
                size = bytes;
                return true;
            }
            void play(int) override { plays.push_back(size); }
            void stop() override {}
            std::vector<size_t>& plays;
            size_t size = 0;
        };
        return std::make_unique<Logged>(started);
    }
    float music = -1, effects = -1;
    std::vector<size_t> started;
};

uint64_t checksum(const Surface& s) {
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) h = (h ^ s.pixel(x, y)) * 1099511628211ull;
    return h;
}

// The game with its real main loop on off-screen pieces. Each pass of the
// loop moves the clock on by a 60th of a second, paused or not.
struct Loop {
    SwitchableVideo video;
    LatchedInput input;
    SimulatedClock clock;
    LevelAudio audio;
    FrameTrace trace{video};
    Platform platform{video, input, clock, audio, trace};
    MainLoop game;
    std::vector<uint64_t> pictures;  // the back buffer at every frame shown
    int passes = 0;

    // Runs until `frames` frames have been shown; before each pass
    // beforePass(pass, next frame) may press keys or return an event.
    int run(uint32_t seed, int frames, const std::function<WindowEvent(int, int)>& beforePass,
            PlayerSettings* player = nullptr) {
        video.onPresent = [this](const Surface& s) { pictures.push_back(checksum(s)); };
        video.onNextEvent = [&, frames]() {
            // A game stuck in its pause ends too, and the test fails.
            if (video.presents() >= frames || passes > 4 * frames) return WindowEvent::Close;
            ++passes;
            clock.block(passes % 3 == 0 ? 16 : 17);
            return beforePass(passes, video.presents() + 1);
        };
        return game.run(platform, seed, player);
    }
};

// A short game: start, fire forwards all along, weave up and down.
void playFrame(LatchedInput& input, int frame) {
    input.setKey(Key::Return, frame == 2);
    input.setKey(Key::X, frame >= 3);
    input.setKey(Key::Up, frame % 120 < 60);
    input.setKey(Key::Down, frame % 120 >= 60);
}

constexpr int kFrames = 1500;

struct PauseCase {
    const char* name;
    int atFrame;  // the pause is asked for just before this frame
    int passes;   // passes it lasts
    bool pad;     // the pad's Start instead of the P key
    int hold;     // passes each press is held down
    bool pauses;  // false where there is no stage to pause
};

void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class PauseAnyFrame : public ::testing::TestWithParam<PauseCase> {};

TEST_P(PauseAnyFrame, LeavesTheRestOfTheGameAsItWasOnlyLater) {
    const PauseCase& c = GetParam();
    Loop plain;
    plain.input.setJoystickAttached(true);
    ASSERT_EQ(plain.run(42, kFrames,
                        [&](int, int frame) {
                            playFrame(plain.input, frame);
                            return WindowEvent::None;
                        }),
              0);

    Loop paused;
    paused.input.setJoystickAttached(true);
    int pausedAt = 0, resumedAt = 0;
    bool sawSign = false, soundWaited = false;
    int releaseAt = 0;
    const auto press = [&](bool down) {
        if (c.pad) {
            paused.input.setButton(kStartButton, down);
        } else {
            paused.input.setKey(Key::P, down);
        }
    };
    ASSERT_EQ(paused.run(42, kFrames,
                         [&](int pass, int frame) {
                             playFrame(paused.input, frame);
                             if (pass == releaseAt) press(false);
                             if (frame == c.atFrame && pausedAt == 0) {
                                 pausedAt = pass;
                                 press(true);
                                 releaseAt = pass + c.hold;
                             } else if (c.pauses && pausedAt != 0 && resumedAt == 0 && pass == pausedAt + c.passes) {
                                 resumedAt = pass;
                                 press(true);
                                 releaseAt = pass + c.hold;
                             }
                             if (paused.game.paused()) {
                                 sawSign = sawSign || paused.pictures.empty() ||
                                           checksum(paused.video.backBuffer()) != paused.pictures.back();
                                 soundWaited = soundWaited || paused.audio.paused();
                             }
                             return WindowEvent::None;
                         }),
              0);

    EXPECT_EQ(paused.trace.events, plain.trace.events);
    EXPECT_EQ(paused.pictures, plain.pictures);  // nothing of the sign is left in any frame
    EXPECT_FALSE(paused.audio.paused());
    if (c.pauses) {
        EXPECT_EQ(paused.passes, plain.passes + c.passes);
        EXPECT_TRUE(sawSign);
        EXPECT_TRUE(soundWaited);
        EXPECT_GE(paused.video.redraws(), 1);
    } else {
        EXPECT_EQ(paused.passes, plain.passes);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PauseAnyFrame,
                         ::testing::Values(PauseCase{"first_stage_frame", 3, 40, false, 1, true},
                                           PauseCase{"mid_stage_two_passes", 401, 2, false, 1, true},
                                           PauseCase{"mid_stage_long", 777, 300, false, 1, true},
                                           PauseCase{"key_held_pauses_once", 555, 60, false, 20, true},
                                           PauseCase{"pad_start", 1203, 25, true, 1, true},
                                           PauseCase{"pad_start_held", 901, 30, true, 10, true},
                                           PauseCase{"title_pause_key_opens_the_menu", 1, 40, false, 1, true}));

// The ship's end without the frame around it: what its OnDestroyed does.
struct Standstill : ::testing::Test {
    void SetUp() override {
        loop.start(platform, 7, &player);
        input.setKey(Key::Return, true);
        game()->Frame();  // on to stage 1
        input.setKey(Key::Return, false);
        ASSERT_EQ(game()->currentScene, Stage1);
        trace.events.clear();
    }
    void TearDown() override { loop.shutdown(); }
    void destroyShip() { game()->current().PlayerAt(0)->OnDestroyed(); }

    MainLoop loop;
    OffscreenVideo video;
    LatchedInput input;
    SimulatedClock time;
    AnsweringClock clock{time, loop};
    OfflineAudio audio;
    FrameTrace trace{video};
    Platform platform{video, input, clock, audio, trace};
    PlayerSettings player;
};

// The loop waits for each frame's deadline before it reads the frame's
// input, and shows the frame as soon as it is drawn: a key the pass reads is
// in the picture that pass shows, with no deadline in between.
TEST(Pacing, TheDeadlineComesBeforeTheInputIsReadNotBeforeTheFrameIsShown) {
    struct OrderVideo : OffscreenVideo {
        void awaitFrame() override { order += 'w'; }
        std::string order;
    } video;
    LatchedInput input;
    SimulatedClock clock;
    OfflineAudio audio;
    TraceSink trace;
    Platform platform{video, input, clock, audio, trace};
    constexpr int kShown = 5;
    video.onNextEvent = [&] {
        video.order += 'e';
        clock.block(17);
        return video.presents() >= kShown ? WindowEvent::Close : WindowEvent::None;
    };
    video.onPresent = [&](const Surface&) { video.order += 'p'; };
    MainLoop loop;
    loop.run(platform, 1, nullptr);
    std::string expected;
    for (int i = 0; i < kShown; ++i) expected += "wep";
    EXPECT_EQ(video.order, expected + "we");
}

TEST_F(Standstill, LastsExactlyFourSecondsOfTheClockThenRestarts) {
    time.set(1000);
    destroyShip();
    EXPECT_EQ(time.now(), 5000u);
    EXPECT_EQ(game()->currentScene, TitleScene);
    ASSERT_GE(trace.events.size(), 2u);
    EXPECT_EQ(trace.events[0], "1 sound 2");
    EXPECT_EQ(trace.events[1], "1 restart");
}

TEST_F(Standstill, EscapeOrCloseEndsTheGameAtOnce) {
    for (WindowEvent quit : {WindowEvent::EscapePressed, WindowEvent::Close}) {
        SCOPED_TRACE(static_cast<int>(quit));
        if (!game()) SetUp();
        time.set(0);
        video.push(quit);
        destroyShip();
        EXPECT_LT(time.now(), 4000u);
        EXPECT_EQ(trace.events, std::vector<std::string>{std::to_string(video.presents()) + " sound 2"});  // no restart
        const int shown = video.presents();
        EXPECT_EQ(loop.run(), 0);
        EXPECT_EQ(video.presents(), shown);
        EXPECT_EQ(game(), nullptr);
    }
}

struct FocusCase {
    const char* name;
    bool pauseAudioWhenInactive;
};

void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.name; }

class FocusDuringStandstill : public Standstill, public ::testing::WithParamInterface<FocusCase> {
    void SetUp() override {
        player.current.pauseAudioWhenInactive = GetParam().pauseAudioWhenInactive;
        Standstill::SetUp();
    }
};

TEST_P(FocusDuringStandstill, IsNotedAndNoFrameRunsUntilItComesBack) {
    video.push(WindowEvent::Deactivated);
    destroyShip();
    EXPECT_EQ(time.now(), 4000u);  // the wait goes on
    EXPECT_EQ(audio.paused(), GetParam().pauseAudioWhenInactive);
    const int shown = video.presents();
    int passes = 0;
    video.onNextEvent = [&] {
        ++passes;
        if (passes == 3) return WindowEvent::Activated;
        return passes > 4 ? WindowEvent::Close : WindowEvent::None;
    };
    EXPECT_EQ(loop.run(), 0);
    EXPECT_EQ(video.presents(), shown + 2);  // only passes 3 and 4 ran frames
}

INSTANTIATE_TEST_SUITE_P(Table, FocusDuringStandstill,
                         ::testing::Values(FocusCase{"sound_pauses", true}, FocusCase{"sound_plays_on", false}));

TEST(StartUp, TheTitlesOwnTrackIsTheFirstHeard) {
    // The game reads its data from the working folder: the build's, for this
    // test, and back where it was after.
    struct InDataFolder {
        std::filesystem::path was = std::filesystem::current_path();
        InDataFolder() { std::filesystem::current_path(ORQ_DATA_DIR); }
        ~InDataFolder() { std::filesystem::current_path(was); }
    } inData;
    Loop loop;
    ASSERT_EQ(loop.run(3, 40, [](int, int) { return WindowEvent::None; }), 0);
    // The playlist track drawn at start-up is replaced once the title's
    // picture comes in, before it ever starts.
    ASSERT_FALSE(loop.audio.started.empty());
    EXPECT_EQ(loop.audio.started.front(), std::filesystem::file_size(std::string(ORQ_DATA_DIR) + "/brave.mid"));
    EXPECT_EQ(loop.audio.started.size(), 1u);
}

// A loop built on a device of the test's own, with the game's real sounds:
// what the ship's end plays reaches that device, and nothing before it.
TEST(StartUp, TheShipsEndPlaysItsLoadedSoundOnTheLoopsDevice) {
    struct InDataFolder {
        std::filesystem::path was = std::filesystem::current_path();
        InDataFolder() { std::filesystem::current_path(ORQ_DATA_DIR); }
        ~InDataFolder() { std::filesystem::current_path(was); }
    } inData;
    struct PlayedAudio : OfflineAudio {
        int addSound(const PcmFormat& format, const uint8_t* data, size_t size) override {
            const int id = OfflineAudio::addSound(format, data, size);
            sizes[id] = size;
            return id;
        }
        void restartSound(int sound) override {
            played.push_back(sizes[sound]);
            OfflineAudio::restartSound(sound);
        }
        std::map<int, size_t> sizes;
        std::vector<size_t> played;  // the size of each sound started, in order
    } audio;
    MainLoop loop;
    OffscreenVideo video;
    LatchedInput input;
    SimulatedClock time;
    TraceSink trace;
    Platform platform{video, input, time, audio, trace};
    loop.start(platform, 7);
    input.setKey(Key::Return, true);
    loop.game()->Frame();  // on to stage 1
    input.setKey(Key::Return, false);
    ASSERT_EQ(loop.game()->currentScene, Stage1);
    EXPECT_TRUE(audio.played.empty());
    loop.game()->current().PlayerAt(0)->OnDestroyed();
    ASSERT_EQ(audio.played.size(), 1u);
    // Slot 2 holds the ship's end; the device got the samples of its file.
    const size_t fileSize = std::filesystem::file_size(std::string(ORQ_DATA_DIR) + "/jikisi.wav");
    EXPECT_GT(audio.played.front(), 0u);
    EXPECT_LT(audio.played.front(), fileSize);
    loop.shutdown();
    EXPECT_EQ(loop.game(), nullptr);
}

TEST(PlayChanges, AreRememberedWithoutTheOneRunOverrides) {
    TempDir dir;
    SettingsFile file = SettingsFile::load(dir.file("settings.ini"));
    PlayerSettings player{file.stored, &file};
    player.current.musicVolume = 30;     // as from --music-volume 30
    player.current.soundFont = "x.sf2";  // as from --soundfont: never written
    Loop loop;
    const std::vector<WindowEvent> events = {WindowEvent::MuteToggled,       WindowEvent::None,
                                             WindowEvent::MusicVolumeUp,     WindowEvent::EffectsVolumeDown,
                                             WindowEvent::EffectsVolumeDown, WindowEvent::FullscreenChanged};
    std::vector<std::pair<float, float>> levels;
    loop.video.full = false;
    ASSERT_EQ(loop.run(
                  3, 8,
                  [&](int pass, int) {
                      levels.emplace_back(loop.audio.music, loop.audio.effects);
                      return pass <= static_cast<int>(events.size()) ? events[pass - 1] : WindowEvent::None;
                  },
                  &player),
              0);

    // Levels as the passes began: before anything, after M, after M, after
    // the music went up (which also unmutes), after each effects step.
    ASSERT_GE(levels.size(), 6u);
    EXPECT_FLOAT_EQ(levels[0].first, volumeLevel(30));
    EXPECT_FLOAT_EQ(levels[1].first, 0.0f);
    EXPECT_FLOAT_EQ(levels[1].second, 0.0f);
    EXPECT_FLOAT_EQ(levels[3].first, volumeLevel(40));
    EXPECT_FLOAT_EQ(levels[5].second, volumeLevel(80));

    const SettingsFile saved = SettingsFile::load(dir.file("settings.ini"));
    EXPECT_FALSE(saved.stored.fullscreen);
    EXPECT_FALSE(saved.stored.mute);
    EXPECT_EQ(saved.stored.musicVolume, 40);
    EXPECT_EQ(saved.stored.effectsVolume, 80);
    EXPECT_EQ(saved.stored.soundFont, "");
}

// A player who started the game from the desktop sees no terminal: a save
// that fails is said in the window's overlay, once however often it fails.
TEST(PlayChanges, ASaveThatFailsIsNotedInTheOverlayOnce) {
    TempDir dir;
    dir.write("not a folder", "");
    SettingsFile file = SettingsFile::load(dir.file("not a folder/settings.ini"));
    PlayerSettings player{file.stored, &file};
    Loop loop;
    std::vector<std::string> notes;
    testing::internal::CaptureStderr();
    ASSERT_EQ(loop.run(
                  3, 8,
                  [&](int pass, int) {
                      notes.push_back(loop.game.overlay().currentNote());
                      return pass == 1 || pass == 3 ? WindowEvent::MuteToggled : WindowEvent::None;
                  },
                  &player),
              0);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_GE(notes.size(), 4u);
    EXPECT_EQ(notes[0], "");
    // A few words in the window; the file and the reason on standard error, once.
    EXPECT_NE(std::find(notes.begin(), notes.end(), "Settings not saved"), notes.end()) << said;
    const auto told = said.find("orq: the settings are not saved: ");
    ASSERT_NE(told, std::string::npos) << said;
    EXPECT_NE(said.find("not a folder", told), std::string::npos) << said;
    EXPECT_EQ(said.rfind("the settings are not saved"), told + 5) << said;
}

TEST(PlayChanges, NothingIsWrittenWhenNothingChanges) {
    TempDir dir;
    SettingsFile file = SettingsFile::load(dir.file("settings.ini"));
    PlayerSettings player{file.stored, &file};
    Loop loop;
    ASSERT_EQ(loop.run(
                  3, 30, [](int, int) { return WindowEvent::None; }, &player),
              0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("settings.ini")));
}

}  // namespace

namespace {

struct ReturnCase {
    const char* name;
    bool pauseWhenInactive;
    bool onTitle;    // the focus goes while the title shows
    bool menuStays;  // coming back finds the menu open
};

void PrintTo(const ReturnCase& c, std::ostream* os) { *os << c.name; }

class FocusReturn : public ::testing::TestWithParam<ReturnCase> {};

// The focus goes at pass 60 and comes back at pass 70. In a stage the menu
// is open then and no frame runs until P closes it at pass 100; elsewhere,
// or when asked not to, the game goes on at once.
TEST_P(FocusReturn, FindsTheMenuOpenAfterAStage) {
    const ReturnCase& c = GetParam();
    PlayerSettings player;
    player.current.pauseWhenInactive = c.pauseWhenInactive;
    Loop loop;
    int shownAtReturn = -1, shownBeforeP = -1;
    bool pausedBeforeP = false;
    ASSERT_EQ(loop.run(
                  5, 200,
                  [&](int pass, int) {
                      loop.input.setKey(Key::Return, !c.onTitle && pass == 2);
                      loop.input.setKey(Key::P, c.menuStays && pass == 100);
                      if (pass == 60) return WindowEvent::Deactivated;
                      if (pass == 70) {
                          shownAtReturn = loop.video.presents();
                          return WindowEvent::Activated;
                      }
                      if (pass == 100) {
                          shownBeforeP = loop.video.presents();
                          pausedBeforeP = loop.game.paused();
                      }
                      return WindowEvent::None;
                  },
                  &player),
              0);
    EXPECT_EQ(pausedBeforeP, c.menuStays);
    if (c.menuStays) {
        EXPECT_EQ(shownBeforeP, shownAtReturn) << "no frame ran while the menu was open";
    } else {
        EXPECT_GT(shownBeforeP, shownAtReturn) << "the play went on at once";
    }
    EXPECT_EQ(loop.video.presents(), 200) << "and it goes on after";
}

INSTANTIATE_TEST_SUITE_P(Table, FocusReturn,
                         ::testing::Values(ReturnCase{"stage_pauses", true, false, true},
                                           ReturnCase{"stage_goes_on_when_asked", false, false, false},
                                           ReturnCase{"title_goes_on", true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// At the menu's "press a key", M and the volume keys are refused there and
// do not also mute or turn the sound down; Escape then cancels the prompt,
// goes back a page and closes the menu, and the game plays on.
TEST(MenuPrompt, TheKeysTheGameKeepsAreRefusedWithoutDoingTheirJob) {
    Loop loop;
    PlayerSettings player;
    const std::map<int, Key> presses = {{3, Key::Return}, {20, Key::P},      {22, Key::Down},
                                        {24, Key::Down},  {26, Key::Down},   {28, Key::Down},
                                        {30, Key::Down},  {32, Key::Return}, {34, Key::Return}};
    bool promptStayed = false;
    std::string noteAfterM;
    const int code = loop.run(
        42, 200,
        [&](int pass, int) {
            for (int k = 0; k < static_cast<int>(Key::Count); ++k) loop.input.setKey(static_cast<Key>(k), false);
            if (const auto p = presses.find(pass); p != presses.end()) loop.input.setKey(p->second, true);
            switch (pass) {
                case 36: loop.input.setKey(Key::M, true); return WindowEvent::MuteToggled;
                case 37: noteAfterM = loop.game.menu().note(); return WindowEvent::None;
                case 38: loop.input.setKey(Key::Minus, true); return WindowEvent::MusicVolumeDown;
                case 40: promptStayed = loop.game.menu().binding(); return WindowEvent::EscapePressed;
                case 42:
                case 44: return WindowEvent::EscapePressed;
                default: return WindowEvent::None;
            }
        },
        &player);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(promptStayed);
    EXPECT_EQ(noteAfterM, "M keeps its own job; press another key");
    EXPECT_FALSE(player.current.mute);
    EXPECT_EQ(player.current.musicVolume, 100);
    EXPECT_EQ(player.current.keyUp, KeyList{Key::Up});
    EXPECT_EQ(loop.video.presents(), 200) << "Escape in the menu did not end the game";
    EXPECT_FALSE(loop.game.paused());
}

}  // namespace
