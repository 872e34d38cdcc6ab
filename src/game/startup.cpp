/*
 * Brings a run up, either fresh from a seed or from the state a replay recorded, and takes it down
 * again. Both starts go through bringUp, which builds a new game and clears the flags left by the
 * last run, and then restart the game. What bringUp clears can only be set after it. recorded()
 * reads out the same values that startAt puts back.
 */
#include "game/startup.h"

#include "game/callbacks.h"
#include "game/main_loop.h"
#include "media/sound_effects.h"
#include "platform/system/random.h"

// Start-up without the first restart.
void MainLoop::bringUp(Platform& platform, PlayerSettings* settings) {
    state_.player = settings ? settings : &state_.defaultPlayer;
    state_.paused = state_.restorePending = state_.quitRequested = state_.pauseKeyHeld = state_.menuKeyHeld = false;
    state_.menuPending = state_.watching = state_.startHeldAfterMenu = false;
    state_.overlay = Overlay{};
    // The video is given a pointer into state_, which shutdown() takes back.
    platform.video.setDecoration(&state_.overlay);
    platform.video.setScaleMode(state_.player->current.scaleMode);
    state_.active = true;  // for the sound from the start; the main loop follows the focus
    state_.game = std::make_unique<Game>(platform, 640, 480, 16);
    Game& g = *state_.game;
    g.InitDisplay();
    g.sceneSwitchHook = switchScene;
    for (Scene& scene : g.scenes) {
        scene.SetScreenSize(640, 480);
        scene.SetCallbacks(&gameCallbacks());
    }
    g.InitSound();
    applySound();
    LoadSoundEffects(g.sound);
    state_.prototypes = BuildCatalogue(g.backBuffer());
    for (Scene& scene : g.scenes) scene.explosionPrototypes = state_.prototypes.explosions();
}

void MainLoop::start(Platform& platform, uint32_t seed, PlayerSettings* settings) {
    state_.musicPlaying = false;
    state_.flipPending = false;
    platform.random.seed(seed);
    bringUp(platform, settings);
    restartGame();
    state_.started = true;
    state_.active = true;
}

void MainLoop::startAt(Platform& platform, const ReplayStart& from, PlayerSettings* settings) {
    state_.musicPlaying = false;
    state_.flipPending = false;
    bringUp(platform, settings);
    state_.watching = true;
    // Seeded after bringUp, so that random numbers drawn while loading cannot shift the replay's
    // sequence.
    platform.random.seed(from.random);
    Game& g = *state_.game;
    for (size_t i = 0; i < g.scenes.size(); ++i) g.scenes[i].passCount = from.passCounts[i];
    // Set before the restart, so that restartGame() runs with the recorded value.
    state_.musicPlaying = from.musicPlaying;
    restartGame();
    if (from.scene >= 0) {
        // The rest of the frame the restart broke into. The title is current
        // now, so there is no head-up display; the flip comes first thing in
        // the main loop, once whoever watches the video is ready.
        g.scenes[from.scene].FinishFrameAfter(from.list);
        state_.flipPending = true;
    }
    state_.started = true;
    state_.active = true;
}

void MainLoop::shutdown() {
    if (state_.game) state_.game->video.setDecoration(nullptr);
    state_.game.reset();
    // Emptied only once the game is gone, since its scenes hold copies until then.
    state_.prototypes = Catalogue{};
    state_.started = false;
    state_.active = false;
}

RecordedGame MainLoop::recorded() {
    RecordedGame recorded;
    RunState& run = state_;
    // The functions refer to state_ and read it when called: they follow a later start, but must
    // not outlive this MainLoop.
    recorded.restartState = [&run] {
        ReplayStart start;
        start.random = randomState();
        start.musicPlaying = run.musicPlaying;
        if (const Game* g = run.game.get()) {
            for (size_t i = 0; i < g->scenes.size(); ++i) {
                start.passCounts[i] = g->scenes[i].passCount;
                // A list of 0 or more marks a scene interrupted in mid-frame, which startAt
                // finishes from that list.
                if (g->scenes[i].listInPass >= 0) {
                    start.scene = static_cast<int>(i);
                    start.list = g->scenes[i].listInPass;
                }
            }
        }
        return start;
    };
    recorded.stageIsCurrent = [&run] { return run.game && run.game->IsStage(); };
    // Scenes count from 0 and stages from 1, so currentScene 2 gives 3; 0 means no stage.
    recorded.stageNumber = [&run] { return run.game && run.game->IsStage() ? run.game->currentScene + 1 : 0; };
    return recorded;
}
