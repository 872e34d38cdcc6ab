#include "game/main_loop.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "config/volume_curve.h"
#include "game/callbacks.h"
#include "game/run_state.h"
#include "platform/text/hud_text.h"

namespace {

// The title puts on its own track within its first steps; a track held back
// at a restart that it has not replaced by then plays after all.
constexpr int kHeldTrackFrames = 30;
int framesHeld = 0;

void releaseForgottenTrack() {
    if (!run.game->music.holdingTrack()) {
        framesHeld = 0;
    } else if (++framesHeld >= kHeldTrackFrames) {
        framesHeld = 0;
        run.game->music.releaseHeldTrack();
    }
}

// The standstill looks at the window this often, in milliseconds.
constexpr uint32_t kStandstillSlice = 10;

void remember(std::string_view name) {
    if (run.player->file) run.player->file->remember(run.player->current, name);
}

// The window's place, kept for the next run when it changed.
void rememberWindowPlace() {
    const std::optional<PixelRect> place = run.game->video.windowPlace();
    if (!place) return;
    Settings& s = run.player->current;
    const std::pair<WindowCoordinate*, int> coordinates[] = {{&s.windowX, place->x}, {&s.windowY, place->y}};
    const std::pair<WindowLength*, int> lengths[] = {{&s.windowWidth, place->w}, {&s.windowHeight, place->h}};
    const char* names[] = {"window_x", "window_y", "window_width", "window_height"};
    int i = 0;
    for (auto [field, v] : coordinates) {
        if (field->value != v && v >= WindowCoordinate::min && v <= WindowCoordinate::max) {
            *field = v;
            remember(names[i]);
        }
        ++i;
    }
    for (auto [field, v] : lengths) {
        if (field->value != v && v >= WindowLength::min && v <= WindowLength::max) {
            *field = v;
            remember(names[i]);
        }
        ++i;
    }
}

// The end of the main loop: the sound released, then everything deleted.
void releaseAndShutDown() {
    run.active = false;
    if (run.game) {
        if (!run.watching) rememberWindowPlace();
        run.game->ReleaseSound();
    }
    shutdownGame();
}

std::string percentNote(const char* what, int percent) {
    return std::string(what) + " " + std::to_string(percent) + " %";
}

void changeVolume(Percent Settings::*volume, int step, std::string_view name) {
    Settings& s = run.player->current;
    s.*volume = std::clamp(s.*volume + step, 0, 100);
    remember(name);
    // Turning the sound up or down means wanting to hear it.
    if (s.mute) {
        s.mute = false;
        remember("mute");
    }
    applySound();
    run.overlay.note(percentNote(volume == &Settings::musicVolume ? "Music" : "Effects", s.*volume));
}

PauseMenu::View menuView() { return {run.game->video.fullscreen(), run.game->video.padName()}; }

void drawMenu() {
    Surface& back = run.game->video.backBuffer();
    back = run.frozenPicture;
    if (!run.menuText) run.menuText = std::make_unique<HudText>();
    run.menu.draw(back, *run.menuText, run.player->current, menuView());
    run.game->video.redraw();
}

void openMenu(bool onTitle) {
    run.paused = true;
    run.frozenPicture = run.game->video.backBuffer();
    run.menu.open(onTitle);
    run.menuReader.settle();
    drawMenu();
    applySound();
}

void closeMenu() {
    run.paused = false;
    // The next frame draws over exactly what the last one left.
    run.game->video.backBuffer() = run.frozenPicture;
    // A pause key still held does not open the menu again at once.
    run.pauseKeyHeld = run.menuKeyHeld = true;
    applySound();
}

// What a change of one setting in the menu does besides being written down.
void applyMenuChange(std::string_view name) {
    Settings& s = run.player->current;
    Game& g = *run.game;
    remember(name);
    if (name == "music_volume" || name == "effects_volume" || name == "mute") {
        applySound();
    } else if (name == "fullscreen") {
        g.video.setFullscreen(s.fullscreen);
        s.fullscreen = g.video.fullscreen();
    } else if (name == "scale_mode") {
        g.video.setScaleMode(s.scaleMode);
    } else if (name.starts_with("key_")) {
        g.platform.keys = s.keyBindings();
        if (run.player->keysChanged) run.player->keysChanged(g.platform.keys);
    }
}

void runMenu() {
    Settings& s = run.player->current;
    const PauseMenu::Outcome out = run.menu.handle(run.menuReader.read(), s, menuView());
    for (std::string_view name : out.changed) applyMenuChange(name);
    switch (out.command) {
        case PauseMenu::Command::None:
            if (out.redraw) drawMenu();
            break;
        case PauseMenu::Command::Resume:
            closeMenu();
            run.startHeldAfterMenu = !run.game->IsStage();
            break;
        case PauseMenu::Command::BackToTitle:
            // A restart, as after the ship's end, without the standstill.
            closeMenu();
            restartGame();
            run.startHeldAfterMenu = true;
            break;
        case PauseMenu::Command::Quit: run.quitRequested = true; break;
    }
}

// The pause keys and the pad's Start are read on every pass, so a press on
// the title is used up there and does not pause the stage that follows.
void takePauseRequest() {
    if (run.paused) {
        runMenu();
        return;
    }
    const bool key = actionPressed(Action::Pause);
    const bool pad = padStartPressed();
    const bool newKey = key && !run.pauseKeyHeld;
    run.pauseKeyHeld = key;
    if (run.watching) return;
    const bool stage = run.game->IsStage();
    if (run.menuPending) {
        run.menuPending = false;
        if (stage) return openMenu(false);
    }
    if (stage) {
        if (newKey || pad) openMenu(false);
        return;
    }
    // On the title Start starts the game: the menu has keys of its own
    // there, Tab (unless it is bound to an action) and the pad's Select/Back.
    const KeyBindings& keys = run.game->platform.keys;
    bool tabBound = false;
    for (const KeyList& list : keys.keys)
        tabBound = tabBound || std::find(list.begin(), list.end(), Key::Tab) != list.end();
    const bool tab = !tabBound && keyPressed(Key::Tab);
    const bool newTab = tab && !run.menuKeyHeld;
    run.menuKeyHeld = tab;
    if (padBackPressed() || newTab) openMenu(true);
}

// The key or button that closed the menu over the title must not also start
// the game: the title waits until every start key and button is let go.
bool startStillHeld() {
    if (!run.startHeldAfterMenu) return false;
    JoystickState joy;
    const bool button = readJoystick(joy) && (joy.buttons & (0x0Fu | 1u << kStartButton));
    const bool key = actionPressed(Action::Start);
    run.startHeldAfterMenu = button || key;
    return run.startHeldAfterMenu;
}

void updateOverlay() {
    const Settings& s = run.player->current;
    const bool title = run.game->currentScene == TitleScene && !run.paused && !run.watching;
    run.overlay.setKeyHint(title && s.showKeyHint ? keyHintText(run.game->platform.keys) : "");
}

// One window event; false when it ends the game.
bool handleEvent(WindowEvent e) {
    Settings& s = run.player->current;
    switch (e) {
        case WindowEvent::EscapePressed: shutdownMusic(); return false;
        case WindowEvent::Close: return false;
        case WindowEvent::Activated:
            run.active = true;
            if (run.started) run.restorePending = true;
            applySound();
            break;
        case WindowEvent::Deactivated:
            run.active = false;
            // Coming back finds the menu open, not the play going on.
            if (s.pauseWhenInactive && !run.watching && run.game->IsStage()) run.menuPending = true;
            applySound();
            break;
        case WindowEvent::FullscreenChanged:
            s.fullscreen = run.game->video.fullscreen();
            remember("fullscreen");
            run.overlay.note(s.fullscreen ? "Full screen" : "Window");
            if (run.paused) drawMenu();
            break;
        case WindowEvent::Exposed:
            if (!run.active || run.paused) run.game->video.redraw();
            break;
        case WindowEvent::MuteToggled:
            s.mute = !s.mute;
            remember("mute");
            applySound();
            run.overlay.note(s.mute ? "Muted" : "Sound on");
            if (run.paused) drawMenu();
            break;
        case WindowEvent::MusicVolumeDown: changeVolume(&Settings::musicVolume, -kVolumeStep, "music_volume"); break;
        case WindowEvent::MusicVolumeUp: changeVolume(&Settings::musicVolume, kVolumeStep, "music_volume"); break;
        case WindowEvent::EffectsVolumeDown: changeVolume(&Settings::effectsVolume, -kVolumeStep, "effects_volume"); break;
        case WindowEvent::EffectsVolumeUp: changeVolume(&Settings::effectsVolume, kVolumeStep, "effects_volume"); break;
        case WindowEvent::None: break;
    }
    if (run.paused && (e == WindowEvent::MusicVolumeDown || e == WindowEvent::MusicVolumeUp ||
                       e == WindowEvent::EffectsVolumeDown || e == WindowEvent::EffectsVolumeUp)) {
        drawMenu();
    }
    return true;
}

}  // namespace

void applySound() {
    const Settings& s = run.player->current;
    const float music = s.mute ? 0.0f : volumeLevel(s.musicVolume);
    const float effects = s.mute ? 0.0f : volumeLevel(s.effectsVolume);
    AudioDevice& audio = run.game->platform.audio;
    audio.setVolumes(music, effects);
    audio.setPaused(run.paused || (!run.active && s.pauseAudioWhenInactive));
}

int runMainLoop() {
    if (run.flipPending) {
        run.flipPending = false;
        run.game->video.present();
    }
    for (;;) {
        run.game->video.awaitFrame();
        if (run.quitRequested || !handleEvent(run.game->video.nextEvent())) {
            releaseAndShutDown();
            return 0;
        }
        if (run.restorePending) {
            run.restorePending = false;
            run.game->Restore();
        }
        takePauseRequest();
        if (run.quitRequested) continue;
        updateOverlay();
        Video& video = run.game->video;
        if (run.active && !run.paused && !video.holdsFrame() && !startStillHeld()) {
            run.game->Frame();
            releaseForgottenTrack();
        } else {
            // A note that comes or goes over a picture standing still.
            if (run.overlay.stale()) video.redraw();
            video.waitForEvents();
        }
    }
}

int runGame(Platform& platform, uint32_t seed, PlayerSettings* settings) {
    startGame(platform, seed, settings);
    return runMainLoop();
}

bool gamePaused() { return run.paused; }

Overlay& screenOverlay() { return run.overlay; }

const PauseMenu& pauseMenu() { return run.menu; }

void AnsweringClock::block(uint32_t ms) {
    if (!run.game) return inner_.block(ms);
    const uint32_t start = inner_.now();
    for (;;) {
        for (WindowEvent e; (e = run.game->video.nextEvent()) != WindowEvent::None;) {
            if (!handleEvent(e)) run.quitRequested = true;
        }
        if (run.quitRequested) return;
        const uint32_t waited = inner_.now() - start;
        if (waited >= ms) return;
        inner_.block(std::min(kStandstillSlice, ms - waited));
    }
}
