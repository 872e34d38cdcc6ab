#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "config/settings.h"
#include "game/run_state.h"
#include "game/startup.h"
#include "menu/overlay.h"
#include "menu/pause_menu.h"
#include "platform/platform.h"
#include "platform/system/clock.h"
#include "replay/replay_file.h"
#include "replay/replay_recorder.h"

// One run of the game: start-up, the main loop until the window goes away,
// and shutdown, with everything they keep between them. Whoever runs the
// game owns one (the game's main, the headless runner, a test) and starts it
// on a platform. The eleven callbacks are plain functions, as the characters
// hold them: they act on the loop made last that still lives, so there is
// one at a time.
class MainLoop {
public:
    MainLoop();
    // Shuts the game down if it still runs.
    ~MainLoop();
    MainLoop(const MainLoop&) = delete;
    MainLoop& operator=(const MainLoop&) = delete;

    // Start-up up to the main loop: the Game, its display and scenes, sound,
    // prototypes and the first restart, all on the platform, which must
    // outlive the game (until shutdown). Its random generator is seeded with
    // seed. player, if given, must outlive the game too; without it the
    // defaults hold.
    void start(Platform& platform, uint32_t seed, PlayerSettings* player = nullptr);
    // Start-up for a replay that begins at a restart: what that restart found
    // (the generator, the scenes' pass counts, the music flag) is put back,
    // the restart runs, and if it broke into a frame, the rest of that frame
    // runs.
    void startAt(Platform& platform, const ReplayStart& from, PlayerSettings* player = nullptr);
    // The main loop until the window goes away; returns the exit code. The
    // game is shut down when it returns.
    int run();
    // start and run in one.
    int run(Platform& platform, uint32_t seed, PlayerSettings* player = nullptr);
    // Deletes the Game, then the prototypes; harmless when already done.
    void shutdown();

    // The Game, or nullptr outside start..shutdown.
    Game* game() { return state_.game.get(); }
    // Whether the game is paused: the menu (P, Pause or the pad's Start in a
    // stage, Tab or the pad's Select/Back on the title) is over the frozen
    // picture, no frames run, music and effects wait.
    bool paused() const { return state_.paused; }
    const PauseMenu& menu() const { return state_.menu; }
    // What the window shows over the game's picture (a replay's mark, notes).
    Overlay& overlay() { return state_.overlay; }
    // What a recorder reads of this running game: what startAt puts back.
    RecordedGame recorded();
    // What the owner keeps should the display go away under the main loop
    // (the play's replay): run() hands it to the platform's watch. The
    // settings need nothing then: every change in play is saved as it is made.
    void onDisplayLost(std::function<void()> keep) { keepOnDisplayLost_ = std::move(keep); }

    // The loop the callbacks act on, or nullptr.
    static MainLoop* current() { return current_; }
    // What the callbacks and start-up share; for src/game only.
    RunState& state() { return state_; }

    // Volumes, mute and whether the sound waits: from the settings, the pause
    // and the focus.
    void applySound();
    // One window event; false when it ends the game.
    bool handleEvent(WindowEvent e);

private:
    void bringUp(Platform& platform, PlayerSettings* player);
    void releaseForgottenTrack();
    void remember(std::string_view name);
    void rememberWindowPlace();
    void releaseAndShutDown();
    void changeVolume(Percent Settings::*volume, int step, std::string_view name);
    PauseMenu::View menuView();
    void drawMenu();
    void openMenu(bool onTitle);
    void closeMenu();
    void applyMenuChange(std::string_view name);
    void runMenu();
    void watchFromMenu(const std::string& path);
    void takePauseRequest();
    bool startStillHeld();
    void updateOverlay();

    RunState state_;
    int framesHeld_ = 0;  // how long a track held back at a restart has waited
    std::function<void()> keepOnDisplayLost_;
    std::string playerNote_;  // the last note about something that went wrong (player_notes.h)
    MainLoop* previous_;
    static MainLoop* current_;
};

// The real game's clock. Its blocking wait (the standstill after the ship is
// destroyed) lasts exactly as long as on the clock it wraps, and keeps the
// window answering all the while: Escape and closing end the game at once,
// focus changes and the sound keys are taken.
class AnsweringClock : public ClockSource {
public:
    AnsweringClock(ClockSource& inner, MainLoop& loop) : inner_(inner), loop_(loop) {}
    uint32_t now() override { return inner_.now(); }
    void block(uint32_t ms) override;

private:
    ClockSource& inner_;
    MainLoop& loop_;
};
