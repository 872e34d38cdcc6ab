#include "game/main_loop.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "config/volume_curve.h"
#include "game/callbacks.h"
#include "game/run_state.h"
#include "platform/system/player_notes.h"
#include "platform/text/hud_text.h"
#include "platform/video/display_lost.h"

MainLoop* MainLoop::current_ = nullptr;

namespace {

// The title puts on its own track within its first steps; a track held back
// at a restart that it has not replaced by then plays after all.
constexpr int kHeldTrackFrames = 30;

// The standstill looks at the window this often, in milliseconds.
constexpr uint32_t kStandstillSlice = 10;

std::string percentNote(const char* what, int percent) {
    return std::string(what) + " " + std::to_string(percent) + " %";
}

}  // namespace

MainLoop::MainLoop() : previous_(current_) { current_ = this; }

MainLoop::~MainLoop() {
    shutdown();
    current_ = previous_;
}

void MainLoop::releaseForgottenTrack() {
    if (!state_.game->music.holdingTrack()) {
        framesHeld_ = 0;
    } else if (++framesHeld_ >= kHeldTrackFrames) {
        framesHeld_ = 0;
        state_.game->music.releaseHeldTrack();
    }
}

void MainLoop::remember(std::string_view name) {
    if (state_.player->file) state_.player->file->remember(state_.player->current, name);
}

// The window's place, kept for the next run when it changed.
void MainLoop::rememberWindowPlace() {
    const std::optional<PixelRect> place = state_.game->video.windowPlace();
    if (!place) return;
    Settings& s = state_.player->current;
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
void MainLoop::releaseAndShutDown() {
    state_.active = false;
    if (state_.game) {
        if (!state_.watching) rememberWindowPlace();
        state_.game->ReleaseSound();
    }
    shutdown();
}

void MainLoop::changeVolume(Percent Settings::*volume, int step, std::string_view name) {
    Settings& s = state_.player->current;
    s.*volume = std::clamp(s.*volume + step, 0, 100);
    remember(name);
    // Turning the sound up or down means wanting to hear it.
    if (s.mute) {
        s.mute = false;
        remember("mute");
    }
    applySound();
    state_.overlay.note(percentNote(volume == &Settings::musicVolume ? "Music" : "Effects", s.*volume));
}

PauseMenu::View MainLoop::menuView() {
    return {state_.game->video.padName(), state_.game->video.largestWindowScale(),
            static_cast<bool>(state_.player->shareReplay)};
}

void MainLoop::drawMenu() {
    Surface& back = state_.game->video.backBuffer();
    back = state_.frozenPicture;
    if (!state_.menuText) state_.menuText = std::make_unique<HudText>();
    state_.menu.draw(back, *state_.menuText, state_.player->current, menuView());
    state_.game->video.redraw();
}

void MainLoop::openMenu(bool onTitle) {
    state_.paused = true;
    state_.frozenPicture = state_.game->video.backBuffer();
    state_.menu.open(onTitle);
    state_.menu.setReplays(state_.player->keptReplays ? state_.player->keptReplays()
                                                      : std::vector<PauseMenu::ReplayItem>{});
    state_.menuReader.settle();
    drawMenu();
    applySound();
}

void MainLoop::closeMenu() {
    state_.paused = false;
    // The next frame draws over exactly what the last one left.
    state_.game->video.backBuffer() = state_.frozenPicture;
    // A pause key still held does not open the menu again at once.
    state_.pauseKeyHeld = state_.menuKeyHeld = true;
    applySound();
}

// What a change of one setting in the menu does besides being written down.
void MainLoop::applyMenuChange(std::string_view name) {
    Settings& s = state_.player->current;
    Game& g = *state_.game;
    remember(name);
    if (name == "music_volume" || name == "effects_volume" || name == "mute") {
        applySound();
    } else if (name == "fullscreen") {
        g.video.setFullscreen(s.fullscreen);
        s.fullscreen = g.video.fullscreen();
    } else if (name == "scale_mode") {
        g.video.setScaleMode(s.scaleMode);
    } else if (name == "window_scale") {
        g.video.setWindowScale(s.windowScale);
    } else if (name.starts_with("key_")) {
        g.platform.keys = s.keyBindings();
        if (state_.player->keysChanged) state_.player->keysChanged(g.platform.keys);
    }
}

void MainLoop::runMenu() {
    Settings& s = state_.player->current;
    MenuInput input = state_.menuReader.read();
    input.escape = std::exchange(state_.menuEscape, false);
    const PauseMenu::Outcome out = state_.menu.handle(input, s, menuView());
    for (std::string_view name : out.changed) applyMenuChange(name);
    switch (out.command) {
        case PauseMenu::Command::None:
            if (out.redraw) drawMenu();
            break;
        case PauseMenu::Command::Resume: {
            // Closed by a start key (Return, Z, the pad's Start), the title
            // waits for it to be let go; Escape, Tab and the pause keys start nothing.
            const bool byKeyOfItsOwn =
                input.escape || (input.close && (actionPressed(Action::Pause) || keyPressed(Key::Tab)));
            closeMenu();
            state_.startHeldAfterMenu = !state_.game->IsStage() && !byKeyOfItsOwn;
            break;
        }
        case PauseMenu::Command::BackToTitle:
            // A restart, as after the ship's end, without the standstill; a
            // recording keeps it, as it comes from no frame.
            closeMenu();
            traceSink().backToTitle();
            restartGame();
            state_.startHeldAfterMenu = true;
            break;
        case PauseMenu::Command::Quit: state_.quitRequested = true; break;
        case PauseMenu::Command::WatchReplay: watchFromMenu(out.replay); break;
        case PauseMenu::Command::ShareReplay:
            state_.menu.shared(state_.player->shareReplay(out.replay));
            drawMenu();
            break;
    }
}

// A kept replay, watched in the window over the paused game, which then
// comes back to the Replays page as it was.
void MainLoop::watchFromMenu(const std::string& path) {
    if (!state_.player->watchReplay) return;
    // The replay plays its own music; this game's track starts again after it.
    Music& music = state_.game->music;
    const std::string track = music.track();
    music.ShutdownMusic();
    const bool windowStays = state_.player->watchReplay(path);
    // The watching loop made itself current while it ran, and took the
    // window's overlay away as it ended; both are this one's again.
    current_ = this;
    state_.game->video.setDecoration(&state_.overlay);
    if (!windowStays) {
        state_.quitRequested = true;
        return;
    }
    if (!track.empty()) music.PlayMusic(track);
    state_.menu.watched();
    state_.menuReader.settle();
    drawMenu();
    applySound();
}

// The pause keys and the pad's Start are read on every pass, so a press on
// the title is used up there and does not pause the stage that follows.
void MainLoop::takePauseRequest() {
    if (state_.paused) {
        runMenu();
        return;
    }
    const bool key = actionPressed(Action::Pause);
    const bool pad = padStartPressed();
    const bool newKey = key && !state_.pauseKeyHeld;
    state_.pauseKeyHeld = key;
    if (state_.watching) return;
    const bool stage = state_.game->IsStage();
    const KeyBindings& keys = state_.game->platform.keys;
    // Tab opens the menu everywhere, unless it is bound to an action.
    const bool tab = tabOpensMenu(keys) && keyPressed(Key::Tab);
    const bool newTab = tab && !state_.menuKeyHeld;
    state_.menuKeyHeld = tab;
    if (state_.menuPending) {
        state_.menuPending = false;
        if (stage) return openMenu(false);
    }
    if (stage) {
        if (newKey || pad || newTab) openMenu(false);
        return;
    }
    // On the title Start starts the game: the pad's Select/Back opens the
    // menu there, and so do the pause keys unless one of them also starts.
    const KeyList& pauseKeys = keys[Action::Pause];
    const bool pauseStarts = std::any_of(pauseKeys.begin(), pauseKeys.end(), [&](Key k) {
        return std::find(keys[Action::Start].begin(), keys[Action::Start].end(), k) != keys[Action::Start].end();
    });
    if (padBackPressed() || newTab || (newKey && !pauseStarts)) openMenu(true);
}

// The key or button that closed the menu over the title must not also start
// the game: the title waits until every start key and button is let go.
bool MainLoop::startStillHeld() {
    if (!state_.startHeldAfterMenu) return false;
    JoystickState joy;
    const bool button = readJoystick(joy) && (joy.buttons & (0x0Fu | 1u << kStartButton));
    const bool key = actionPressed(Action::Start);
    state_.startHeldAfterMenu = button || key;
    return state_.startHeldAfterMenu;
}

void MainLoop::updateOverlay() {
    const Settings& s = state_.player->current;
    const bool title = state_.game->currentScene == TitleScene && !state_.paused && !state_.watching;
    state_.overlay.setKeyHint(title && s.showKeyHint ? keyHintText(state_.game->platform.keys) : "");
    // What went wrong without stopping the game: over a key's note at once,
    // one after another among themselves.
    const std::string& shown = state_.overlay.currentNote();
    if (shown.empty() || shown != playerNote_) {
        if (std::optional<std::string> note = nextPlayerNote()) {
            playerNote_ = *note;
            state_.overlay.note(std::move(*note));
        }
    }
}

bool MainLoop::handleEvent(WindowEvent e) {
    Settings& s = state_.player->current;
    switch (e) {
        case WindowEvent::EscapePressed:
            // In the menu Escape is the menu's: it cancels, goes back, closes.
            if (state_.paused) {
                state_.menuEscape = true;
                return true;
            }
            shutdownMusic();
            return false;
        case WindowEvent::Close: return false;
        case WindowEvent::Activated:
            state_.active = true;
            if (state_.started) state_.restorePending = true;
            applySound();
            break;
        case WindowEvent::Deactivated:
            state_.active = false;
            // Coming back finds the menu open, not the play going on.
            if (s.pauseWhenInactive && !state_.watching && state_.game->IsStage()) state_.menuPending = true;
            applySound();
            break;
        case WindowEvent::FullscreenChanged:
            s.fullscreen = state_.game->video.fullscreen();
            remember("fullscreen");
            state_.overlay.note(s.fullscreen ? "Full screen" : "Window");
            if (state_.paused) drawMenu();
            break;
        case WindowEvent::Exposed:
            if (!state_.active || state_.paused) state_.game->video.redraw();
            break;
        case WindowEvent::MuteToggled:
            // At the menu's "press a key" M is refused, and does nothing else.
            if (state_.paused && state_.menu.binding()) break;
            s.mute = !s.mute;
            remember("mute");
            applySound();
            state_.overlay.note(s.mute ? "Muted" : "Sound on");
            if (state_.paused) drawMenu();
            break;
        case WindowEvent::MusicVolumeDown:
        case WindowEvent::MusicVolumeUp:
        case WindowEvent::EffectsVolumeDown:
        case WindowEvent::EffectsVolumeUp:
            // The volume keys at the menu's "press a key" are refused there too.
            if (state_.paused && state_.menu.binding()) return true;
            break;
        case WindowEvent::None: break;
    }
    switch (e) {
        case WindowEvent::MusicVolumeDown: changeVolume(&Settings::musicVolume, -kVolumeStep, "music_volume"); break;
        case WindowEvent::MusicVolumeUp: changeVolume(&Settings::musicVolume, kVolumeStep, "music_volume"); break;
        case WindowEvent::EffectsVolumeDown:
            changeVolume(&Settings::effectsVolume, -kVolumeStep, "effects_volume");
            break;
        case WindowEvent::EffectsVolumeUp: changeVolume(&Settings::effectsVolume, kVolumeStep, "effects_volume"); break;
        default: break;
    }
    if (state_.paused && (e == WindowEvent::MusicVolumeDown || e == WindowEvent::MusicVolumeUp ||
                          e == WindowEvent::EffectsVolumeDown || e == WindowEvent::EffectsVolumeUp)) {
        drawMenu();
    }
    return true;
}

void MainLoop::applySound() {
    const Settings& s = state_.player->current;
    const float music = s.mute ? 0.0f : volumeLevel(s.musicVolume);
    const float effects = s.mute ? 0.0f : volumeLevel(s.effectsVolume);
    AudioDevice& audio = state_.game->platform.audio;
    audio.setVolumes(music, effects);
    audio.setPaused(state_.paused || (!state_.active && s.pauseAudioWhenInactive));
}

int MainLoop::run() {
    // The display's loss ends the process where it is met: what the owner
    // keeps is kept first.
    setDisplayLostHandler([this] {
        state_.active = false;
        if (keepOnDisplayLost_) keepOnDisplayLost_();
    });
    struct Unwatch {
        ~Unwatch() { setDisplayLostHandler(nullptr); }
    } unwatch;
    if (state_.flipPending) {
        state_.flipPending = false;
        state_.game->video.present();
    }
    for (;;) {
        state_.game->video.awaitFrame();
        if (state_.quitRequested || !handleEvent(state_.game->video.nextEvent())) {
            releaseAndShutDown();
            return 0;
        }
        if (state_.restorePending) {
            state_.restorePending = false;
            state_.game->Restore();
        }
        takePauseRequest();
        if (state_.quitRequested) continue;
        updateOverlay();
        Video& video = state_.game->video;
        if (state_.active && !state_.paused && !video.holdsFrame() && !startStillHeld()) {
            state_.game->Frame();
            releaseForgottenTrack();
        } else {
            // A note that comes or goes over a picture standing still.
            if (state_.overlay.stale()) video.redraw();
            video.waitForEvents();
        }
    }
}

int MainLoop::run(Platform& platform, uint32_t seed, PlayerSettings* settings) {
    start(platform, seed, settings);
    return run();
}

void AnsweringClock::block(uint32_t ms) {
    if (!loop_.game()) return inner_.block(ms);
    const uint32_t start = inner_.now();
    for (;;) {
        RunState& run = loop_.state();
        for (WindowEvent e; (e = run.game->video.nextEvent()) != WindowEvent::None;) {
            if (!loop_.handleEvent(e)) run.quitRequested = true;
        }
        if (run.quitRequested) return;
        const uint32_t waited = inner_.now() - start;
        if (waited >= ms) return;
        inner_.block(std::min(kStandstillSlice, ms - waited));
    }
}
