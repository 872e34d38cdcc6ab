#include "game/callbacks.h"

#include "game/run_state.h"
#include "platform/system/trace.h"
#include "scenes/scripts.h"

namespace {

const Callbacks callbackTable{
    addToScene, spawnExplosion, getPlayerPosition, startDistanceCounter, stopDistanceCounter, switchScene, playSound,
    playMusic,  shutdownMusic,  stopMusic,         restartGame,
};

void playPickedTrack() {
    if (auto track = run.playlist.PickTrack()) playMusic(*track);
}

}  // namespace

Game* game() { return run.game.get(); }
const Callbacks& gameCallbacks() { return callbackTable; }
bool musicPlaying() { return run.musicPlaying; }

void addToScene(std::unique_ptr<Character> character, int list) { run.game->current().Add(std::move(character), list); }

int spawnExplosion(int x, int y, int index) {
    Scene& scene = run.game->current();
    if (index < 0 || index > 3 || !scene.explosionPrototypes[index]) return index;
    auto explosion = std::make_unique<Exp>(*scene.explosionPrototypes[index]);
    explosion->x = x;
    explosion->y = y;
    explosion->loadImage();
    scene.Add(std::move(explosion), EffectList);
    return index;
}

int getPlayerPosition(int* x, int* y, int index) { return run.game->current().PlayerPosition(x, y, index); }
void startDistanceCounter() { run.game->distanceRunning = 1; }
void stopDistanceCounter() { run.game->distanceRunning = 0; }

void switchScene(int from, int to) {
    stopMusic();
    playPickedTrack();
    traceSink().scene(from, to);
    run.game->ChangeScene(from, to);
}

int playSound(int slot) {
    traceSink().sound(slot);
    return run.game->sound.PlaySound(slot);
}

int playMusic(const std::string& file) {
    run.musicPlaying = true;
    traceSink().music(file);
    return run.game->music.PlayMusic(file);
}

int shutdownMusic() { return run.game->music.ShutdownMusic(); }

void stopMusic() {
    if (!run.musicPlaying) return;
    traceSink().stopMusic();
    run.game->music.StopMusic();
    run.musicPlaying = false;
}

void restartGame() {
    // The player quit during the standstill: nothing is to be rebuilt.
    if (run.quitRequested) return;
    Game& g = *run.game;
    traceSink().restart();
    run.playlist.RefillPlaylist();
    startDistanceCounter();
    g.currentScene = TitleScene;
    g.distance = 0;
    for (Scene& scene : g.scenes) {
        scene.Clear();
        scene.SetStep(0);
    }
    FillStage1(g.scenes[Stage1], run.prototypes);
    FillStage2(g.scenes[Stage2], run.prototypes);
    FillStage3(g.scenes[Stage3], run.prototypes);
    FillStaffRoll(g.scenes[StaffRollScene], run.prototypes);
    FillTitle(g.scenes[TitleScene], run.prototypes);
    g.Restore();
    stopMusic();
    // The title puts on its own track as its picture comes in: the one drawn
    // here waits till then, so it is not heard for a moment first.
    g.music.holdNextTrack();
    playPickedTrack();
}
