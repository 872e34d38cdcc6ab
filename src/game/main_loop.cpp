#include "game/app.h"

#include <algorithm>
#include <memory>

#include "media/sound_effects.h"
#include "platform/hud_text.h"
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

PlayerSettings defaultPlayer;
PlayerSettings* player = &defaultPlayer;
bool paused = false;
bool restorePending = false;  // focus came back during the standstill
bool quitRequested = false;   // Escape or close during the standstill
bool pauseKeyHeld = false;    // a held pause key pauses once, not on every pass
Surface frozenPicture;        // the back buffer under the "PAUSED" sign

// A volume key moves the volume by this many percent.
constexpr int kVolumeStep = 10;
// The standstill looks at the window this often, in milliseconds.
constexpr uint32_t kStandstillSlice = 10;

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

// Volumes, mute and whether the sound waits: from the settings, the pause
// and the focus.
void applySound() {
    const Settings& s = player->current;
    const float music = s.mute ? 0.0f : s.musicVolume / 100.0f;
    const float effects = s.mute ? 0.0f : s.effectsVolume / 100.0f;
    AudioDevice& audio = theGame->platform.audio;
    audio.setVolumes(music, effects);
    audio.setPaused(paused || (!appActive && s.pauseAudioWhenInactive));
}

void remember(std::string_view name) {
    if (player->file) player->file->remember(player->current, name);
}

void changeVolume(Percent Settings::*volume, int step, std::string_view name) {
    Settings& s = player->current;
    s.*volume = std::clamp(s.*volume + step, 0, 100);
    remember(name);
    // Turning the sound up or down means wanting to hear it.
    if (s.mute) {
        s.mute = false;
        remember("mute");
    }
    applySound();
}

void drawPausedSign(Surface& back) {
    static HudText text;
    const std::string sign = "PAUSED";
    const int w = text.width(sign);
    constexpr int kBoxW = 120, kBoxH = 32;
    const int left = (640 - kBoxW) / 2, top = (480 - kBoxH) / 2;
    for (int y = top; y < top + kBoxH; ++y)
        for (int x = left; x < left + kBoxW; ++x) back.setPixel(x, y, 0);
    text.draw(back, (640 - w) / 2, top + 6, sign, 255, 255, 255);
}

void setPaused(bool on) {
    paused = on;
    Surface& back = theGame->video.backBuffer();
    if (on) {
        frozenPicture = back;
        drawPausedSign(back);
        theGame->video.redraw();
    } else {
        // The next frame draws over exactly what the last one left.
        back = frozenPicture;
    }
    applySound();
}

// The pause keys and the pad's Start are read on every pass, so a press on
// the title is used up there and does not pause the stage that follows.
void takePauseRequest() {
    const bool key = actionPressed(Action::Pause);
    const bool pad = padStartPressed();
    const bool newKey = key && !pauseKeyHeld;
    pauseKeyHeld = key;
    if (!newKey && !pad) return;
    if (paused) {
        setPaused(false);
    } else if (theGame->IsStage()) {
        setPaused(true);
    }
}

// One window event; false when it ends the game.
bool handleEvent(WindowEvent e) {
    Settings& s = player->current;
    switch (e) {
        case WindowEvent::EscapePressed: shutdownMusic(); return false;
        case WindowEvent::Close: return false;
        case WindowEvent::Activated:
            appActive = true;
            if (appStarted) restorePending = true;
            applySound();
            break;
        case WindowEvent::Deactivated:
            appActive = false;
            applySound();
            break;
        case WindowEvent::FullscreenChanged:
            s.fullscreen = theGame->video.fullscreen();
            remember("fullscreen");
            break;
        case WindowEvent::Exposed:
            if (!appActive || paused) theGame->video.redraw();
            break;
        case WindowEvent::MuteToggled:
            s.mute = !s.mute;
            remember("mute");
            applySound();
            break;
        case WindowEvent::MusicVolumeDown: changeVolume(&Settings::musicVolume, -kVolumeStep, "music_volume"); break;
        case WindowEvent::MusicVolumeUp: changeVolume(&Settings::musicVolume, kVolumeStep, "music_volume"); break;
        case WindowEvent::EffectsVolumeDown: changeVolume(&Settings::effectsVolume, -kVolumeStep, "effects_volume"); break;
        case WindowEvent::EffectsVolumeUp: changeVolume(&Settings::effectsVolume, kVolumeStep, "effects_volume"); break;
        case WindowEvent::None: break;
    }
    return true;
}

}  // namespace

Game* game() { return theGame.get(); }
const Callbacks& gameCallbacks() { return callbackTable; }
bool musicPlaying() { return musicIsPlaying; }

void addToScene(std::unique_ptr<Character> character, int list) { theGame->current().Add(std::move(character), list); }

int spawnExplosion(int x, int y, int index) {
    Scene& scene = theGame->current();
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
    if (!musicIsPlaying) return;
    traceSink().stopMusic();
    theGame->music.StopMusic();
    musicIsPlaying = false;
}

void restartGame() {
    // The player quit during the standstill: nothing is to be rebuilt.
    if (quitRequested) return;
    traceSink().restart();
    playlist.RefillPlaylist();
    startDistanceCounter();
    theGame->currentScene = TitleScene;
    theGame->distance = 0;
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
void bringUp(Platform& platform, PlayerSettings* settings) {
    player = settings ? settings : &defaultPlayer;
    paused = restorePending = quitRequested = pauseKeyHeld = false;
    appActive = true;  // for the sound from the start; the main loop follows the focus
    theGame = std::make_unique<Game>(platform, 640, 480, 16);
    theGame->InitDisplay();
    theGame->sceneSwitchHook = switchScene;
    for (Scene& scene : theGame->scenes) {
        scene.SetScreenSize(640, 480);
        scene.SetCallbacks(&callbackTable);
    }
    theGame->InitSound();
    applySound();
    LoadSoundEffects(theGame->sound);
    prototypes = BuildCatalogue(theGame->backBuffer());
    for (Scene& scene : theGame->scenes) scene.explosionPrototypes = prototypes.explosions();
}
}  // namespace

void startGame(Platform& platform, uint32_t seed, PlayerSettings* settings) {
    musicIsPlaying = false;
    flipPending = false;
    platform.random.seed(seed);
    bringUp(platform, settings);
    restartGame();
    appStarted = true;
    appActive = true;
}

void startGameAt(Platform& platform, const ReplayStart& from, PlayerSettings* settings) {
    musicIsPlaying = false;
    flipPending = false;
    bringUp(platform, settings);
    platform.random.seed(from.random);
    for (size_t i = 0; i < theGame->scenes.size(); ++i) theGame->scenes[i].passCount = from.passCounts[i];
    musicIsPlaying = from.musicPlaying;
    restartGame();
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
        if (quitRequested || !handleEvent(theGame->video.nextEvent())) {
            destroyWindow();
            return 0;
        }
        if (restorePending) {
            restorePending = false;
            theGame->Restore();
        }
        takePauseRequest();
        if (appActive && !paused) {
            theGame->Frame();
        } else {
            theGame->video.waitForEvents();
        }
    }
}

void shutdownGame() {
    theGame.reset();
    prototypes = Catalogue{};
    appStarted = false;
    appActive = false;
}

int runGame(Platform& platform, uint32_t seed, PlayerSettings* settings) {
    startGame(platform, seed, settings);
    return runMainLoop();
}

bool gamePaused() { return paused; }

void AnsweringClock::block(uint32_t ms) {
    if (!theGame) return inner_.block(ms);
    const uint32_t start = inner_.now();
    for (;;) {
        for (WindowEvent e; (e = theGame->video.nextEvent()) != WindowEvent::None;) {
            if (!handleEvent(e)) quitRequested = true;
        }
        if (quitRequested) return;
        const uint32_t waited = inner_.now() - start;
        if (waited >= ms) return;
        inner_.block(std::min(kStandstillSlice, ms - waited));
    }
}
