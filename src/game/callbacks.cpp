/*
 * Carries the characters' requests into the running game: each callback reaches the current loop's
 * RunState and acts on its Game, so a loop must exist before one is called; only game() copes
 * without one. Scene switches, restarts and music also go to the trace sink, before the game acts
 * on them. The musicPlaying flag ties the music calls together: playMusic raises it, and stopMusic
 * does nothing until it is up.
 */
#include "game/callbacks.h"

#include "game/main_loop.h"
#include "platform/system/trace.h"
#include "scenes/scripts.h"

namespace {

const Callbacks callbackTable{
    addToScene, spawnExplosion, getPlayerPosition, startDistanceCounter, stopDistanceCounter, switchScene, playSound,
    playMusic,  shutdownMusic,  stopMusic,         restartGame,
};

// The callbacks act on the current loop; there is always one while a game runs.
RunState& runState() { return MainLoop::current()->state(); }

// With no track to pick, nothing starts; as both callers stop the music first, the flag then stays
// down.
void playPickedTrack() {
    if (auto track = runState().playlist.PickTrack()) playMusic(*track);
}

}  // namespace

Game* game() { return MainLoop::current() ? MainLoop::current()->game() : nullptr; }
const Callbacks& gameCallbacks() { return callbackTable; }
bool musicPlaying() { return runState().musicPlaying; }

void addToScene(std::unique_ptr<Character> character, int list) {
    runState().game->current().Add(std::move(character), list);
}

int spawnExplosion(int x, int y, int index) {
    Scene& scene = runState().game->current();
    // The index comes back whether or not an explosion appears, so a caller can't tell a refused
    // one from a spawned one.
    if (index < 0 || index > 3 || !scene.explosionPrototypes[index]) return index;
    // Works on a copy, so placing this explosion leaves the scene's prototype as it was for the
    // next.
    auto explosion = std::make_unique<Exp>(*scene.explosionPrototypes[index]);
    explosion->x = x;
    explosion->y = y;
    explosion->loadImage();
    scene.Add(std::move(explosion), EffectList);
    return index;
}

int getPlayerPosition(int* x, int* y, int index) { return runState().game->current().PlayerPosition(x, y, index); }
void startDistanceCounter() { runState().game->distanceRunning = 1; }
void stopDistanceCounter() { runState().game->distanceRunning = 0; }

void switchScene(int from, int to) {
    // Stopping comes first: stopMusic also lowers the flag, which would otherwise be lost for the
    // new track. A trace therefore shows stop_music, music, then scene.
    stopMusic();
    playPickedTrack();
    traceSink().scene(from, to);
    runState().game->ChangeScene(from, to);
}

int playSound(int slot) {
    traceSink().sound(slot);
    return runState().game->sound.PlaySound(slot);
}

int playMusic(const std::string& file) {
    runState().musicPlaying = true;
    traceSink().music(file);
    return runState().game->music.PlayMusic(file);
}

int shutdownMusic() { return runState().game->music.ShutdownMusic(); }

void stopMusic() {
    RunState& run = runState();
    if (!run.musicPlaying) return;
    traceSink().stopMusic();
    run.game->music.StopMusic();
    run.musicPlaying = false;
}

void restartGame() {
    RunState& run = runState();
    // The player quit during the standstill: nothing is to be rebuilt.
    if (run.quitRequested) return;
    Game& g = *run.game;
    traceSink().restart();
    run.playlist.RefillPlaylist();
    startDistanceCounter();
    g.currentScene = TitleScene;
    g.distance = 0;
    // Each scene is emptied and set back to step 0 before the fills, or the last game's characters
    // would stay among the new ones.
    for (Scene& scene : g.scenes) {
        scene.Clear();
        scene.SetStep(0);
    }
    FillStage1(g.scenes[Stage1], run.prototypes);
    FillStage2(g.scenes[Stage2], run.prototypes);
    FillStage3(g.scenes[Stage3], run.prototypes);
    FillStaffRoll(g.scenes[StaffRollScene], run.prototypes);
    FillTitle(g.scenes[TitleScene], run.prototypes);
    // Needs currentScene already on the title and the title filled, as it restores just the
    // current scene.
    g.Restore();
    stopMusic();
    // The title puts on its own track as its picture comes in: the one drawn
    // here waits till then, so it is not heard for a moment first.
    g.music.holdNextTrack();
    playPickedTrack();
}
