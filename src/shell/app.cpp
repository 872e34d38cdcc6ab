/*
 * Owns the one Game and its prototypes, and connects characters to them through a table of plain
 * functions. Start-up brings up display and sound, builds the prototypes and then runs
 * restartGame, which refills the scenes; a character can call the same restart in mid-frame. The
 * main loop takes one window event per turn and runs a frame while the window is active. Leaving
 * the loop tears everything down, so game() is null afterwards.
 */
#include "shell/app.h"

#include <memory>

#include "media/sound_effects.h"
#include "scenes/catalogue.h"
#include "scenes/scripts.h"

namespace {

std::unique_ptr<Game> theGame;
Catalogue prototypes;  // outlives the Game: its scenes hold copies of them
Playlist playlist;
bool appActive = false;
bool appStarted = false;
bool musicIsPlaying = false;
bool flipPending = false;

const Callbacks callbackTable{
    addToScene,   spawnExplosion, getPlayerPosition, startDistanceCounter, stopDistanceCounter, switchScene,
    playSound,    playMusic,      shutdownMusic,     stopMusic,            restartGame,
};

void playPickedTrack() {
    if (auto track = playlist.PickTrack()) playMusic(*track);
}

// Window destruction: sound released, everything deleted.
void destroyWindow() {
    appActive = false;
    if (theGame) theGame->ReleaseSound();
    shutdownGame();
}

}  // namespace

Game* game() { return theGame.get(); }
const Callbacks& gameCallbacks() { return callbackTable; }
bool musicPlaying() { return musicIsPlaying; }

void addToScene(std::unique_ptr<Character> character, int list) { theGame->current().Add(std::move(character), list); }

int spawnExplosion(int x, int y, int index) {
    Scene& scene = theGame->current();
    // A bad index or a missing prototype spawns nothing, yet index is returned either way, so the
    // result does not tell success.
    if (index < 0 || index > 3 || !scene.explosionPrototypes[index]) return index;
    auto explosion = std::make_unique<Exp>(*scene.explosionPrototypes[index]);
    explosion->x = x;
    explosion->y = y;
    explosion->loadImage();
    scene.Add(std::move(explosion), EffectList);
    return index;
}

int getPlayerPosition(int* x, int* y, int index) { return theGame->current().PlayerPosition(x, y, index); }
void startDistanceCounter() { theGame->distanceRunning = 1; }
void stopDistanceCounter() { theGame->distanceRunning = 0; }

void switchScene(int from, int to) {
    stopMusic();
    playPickedTrack();
    traceSink().scene(from, to);
    theGame->ChangeScene(from, to);
}

int playSound(int slot) {
    traceSink().sound(slot);
    return theGame->sound.PlaySound(slot);
}

int playMusic(const std::string& file) {
    musicIsPlaying = true;
    traceSink().music(file);
    return theGame->music.PlayMusic(file);
}

int shutdownMusic() { return theGame->music.ShutdownMusic(); }

void stopMusic() {
    // The flag keeps a second stop from being traced or passed on; playMusic sets it again.
    if (!musicIsPlaying) return;
    traceSink().stopMusic();
    theGame->music.StopMusic();
    musicIsPlaying = false;
}

void restartGame() {
    traceSink().restart();
    playlist.RefillPlaylist();
    startDistanceCounter();
    theGame->currentScene = TitleScene;
    theGame->distance = 0;
    // Clearing comes before filling, since the scripts only add. passCount is left as it was, so a
    // replay has to put it back for step to advance at the same passes as before.
    for (Scene& scene : theGame->scenes) {
        scene.Clear();
        scene.SetStep(0);
    }
    FillStage1(theGame->scenes[Stage1], prototypes);
    FillStage2(theGame->scenes[Stage2], prototypes);
    FillStage3(theGame->scenes[Stage3], prototypes);
    FillStaffRoll(theGame->scenes[StaffRollScene], prototypes);
    FillTitle(theGame->scenes[TitleScene], prototypes);
    theGame->Restore();
    stopMusic();
    playPickedTrack();
}

namespace {
// Start-up without the first restart.
void bringUp(Platform& platform) {
    theGame = std::make_unique<Game>(platform, 640, 480, 16);
    theGame->InitDisplay();
    theGame->sceneSwitchHook = switchScene;
    for (Scene& scene : theGame->scenes) {
        scene.SetScreenSize(640, 480);
        scene.SetCallbacks(&callbackTable);
    }
    theGame->InitSound();
    LoadSoundEffects(theGame->sound);
    // Needs the back buffer, so it follows InitDisplay. The scenes then keep plain pointers to the
    // explosion prototypes, which must not be rebuilt while the Game lives.
    prototypes = BuildCatalogue(theGame->backBuffer());
    for (Scene& scene : theGame->scenes) scene.explosionPrototypes = prototypes.explosions();
}
}  // namespace

void startGame(Platform& platform, uint32_t seed) {
    musicIsPlaying = false;
    flipPending = false;
    platform.random.seed(seed);
    bringUp(platform);
    restartGame();
    appStarted = true;
    appActive = true;
}

void startGameAt(Platform& platform, const ReplayStart& from) {
    musicIsPlaying = false;
    flipPending = false;
    bringUp(platform);
    // Seeded after bringUp, so that nothing drawn during start-up can shift the recorded sequence;
    // startGame seeds before it.
    platform.random.seed(from.random);
    for (size_t i = 0; i < theGame->scenes.size(); ++i) theGame->scenes[i].passCount = from.passCounts[i];
    // Set before restartGame, because the stopMusic in there acts, and writes its trace line, only
    // when this is true.
    musicIsPlaying = from.musicPlaying;
    restartGame();
    // A negative scene means the restart broke into no frame, so nothing is left to finish.
    if (from.scene >= 0) {
        // The rest of the frame the restart broke into. The title is current
        // now, so there is no head-up display; the flip comes first thing in
        // the main loop, once whoever watches the video is ready.
        theGame->scenes[from.scene].FinishFrameAfter(from.list);
        flipPending = true;
    }
    appStarted = true;
    appActive = true;
}

int runMainLoop() {
    if (flipPending) {
        flipPending = false;
        theGame->video.present();
    }
    for (;;) {
        // theGame is null after destroyWindow, so the two cases that call it return at once.
        switch (theGame->video.nextEvent()) {
            case WindowEvent::EscapePressed:
                shutdownMusic();
                destroyWindow();
                return 0;
            case WindowEvent::Close:
                destroyWindow();
                return 0;
            case WindowEvent::Activated:
                appActive = true;
                if (appStarted) theGame->Restore();
                break;
            case WindowEvent::Deactivated: appActive = false; break;
            case WindowEvent::None: break;
        }
        if (appActive) {
            theGame->Frame();
        } else {
            theGame->video.waitForEvents();
        }
    }
}

void shutdownGame() {
    // The Game goes first, because its scenes hold pointers to the prototypes and copies that
    // share their pictures.
    theGame.reset();
    prototypes = Catalogue{};
    appStarted = false;
    appActive = false;
}

int runGame(Platform& platform, uint32_t seed) {
    startGame(platform, seed);
    return runMainLoop();
}
