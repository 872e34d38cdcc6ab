#include "game/startup.h"

#include "game/callbacks.h"
#include "game/run_state.h"
#include "media/sound_effects.h"
#include "platform/system/random.h"

RunState run;

namespace {
// Start-up without the first restart.
void bringUp(Platform& platform, PlayerSettings* settings) {
    run.player = settings ? settings : &run.defaultPlayer;
    run.paused = run.restorePending = run.quitRequested = run.pauseKeyHeld = run.menuKeyHeld = false;
    run.menuPending = run.watching = run.startHeldAfterMenu = false;
    run.overlay = Overlay{};
    platform.video.setDecoration(&run.overlay);
    platform.video.setScaleMode(run.player->current.scaleMode);
    run.active = true;  // for the sound from the start; the main loop follows the focus
    run.game = std::make_unique<Game>(platform, 640, 480, 16);
    Game& g = *run.game;
    g.InitDisplay();
    g.sceneSwitchHook = switchScene;
    for (Scene& scene : g.scenes) {
        scene.SetScreenSize(640, 480);
        scene.SetCallbacks(&gameCallbacks());
    }
    g.InitSound();
    applySound();
    LoadSoundEffects(g.sound);
    run.prototypes = BuildCatalogue(g.backBuffer());
    for (Scene& scene : g.scenes) scene.explosionPrototypes = run.prototypes.explosions();
}
}  // namespace

void startGame(Platform& platform, uint32_t seed, PlayerSettings* settings) {
    run.musicPlaying = false;
    run.flipPending = false;
    platform.random.seed(seed);
    bringUp(platform, settings);
    restartGame();
    run.started = true;
    run.active = true;
}

void startGameAt(Platform& platform, const ReplayStart& from, PlayerSettings* settings) {
    run.musicPlaying = false;
    run.flipPending = false;
    bringUp(platform, settings);
    run.watching = true;
    platform.random.seed(from.random);
    Game& g = *run.game;
    for (size_t i = 0; i < g.scenes.size(); ++i) g.scenes[i].passCount = from.passCounts[i];
    run.musicPlaying = from.musicPlaying;
    restartGame();
    if (from.scene >= 0) {
        // The rest of the frame the restart broke into. The title is current
        // now, so there is no head-up display; the flip comes first thing in
        // the main loop, once whoever watches the video is ready.
        g.scenes[from.scene].FinishFrameAfter(from.list);
        run.flipPending = true;
    }
    run.started = true;
    run.active = true;
}

void shutdownGame() {
    if (run.game) run.game->video.setDecoration(nullptr);
    run.game.reset();
    run.prototypes = Catalogue{};
    run.started = false;
    run.active = false;
}

RecordedGame recordedGame() {
    RecordedGame recorded;
    recorded.restartState = [] {
        ReplayStart start;
        start.random = randomState();
        start.musicPlaying = run.musicPlaying;
        if (const Game* g = run.game.get()) {
            for (size_t i = 0; i < g->scenes.size(); ++i) {
                start.passCounts[i] = g->scenes[i].passCount;
                if (g->scenes[i].listInPass >= 0) {
                    start.scene = static_cast<int>(i);
                    start.list = g->scenes[i].listInPass;
                }
            }
        }
        return start;
    };
    recorded.stageIsCurrent = [] { return run.game && run.game->IsStage(); };
    return recorded;
}
