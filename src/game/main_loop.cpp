#include "game/main_loop.h"

#include <algorithm>
#include <string_view>

#include "game/callbacks.h"
#include "game/run_state.h"
#include "platform/hud_text.h"

namespace {

// A volume key moves the volume by this many percent.
constexpr int kVolumeStep = 10;
// The standstill looks at the window this often, in milliseconds.
constexpr uint32_t kStandstillSlice = 10;

// Window destruction: sound released, everything deleted.
void destroyWindow() {
    run.active = false;
    if (run.game) run.game->ReleaseSound();
    shutdownGame();
}

void remember(std::string_view name) {
    if (run.player->file) run.player->file->remember(run.player->current, name);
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
    run.paused = on;
    Surface& back = run.game->video.backBuffer();
    if (on) {
        run.frozenPicture = back;
        drawPausedSign(back);
        run.game->video.redraw();
    } else {
        // The next frame draws over exactly what the last one left.
        back = run.frozenPicture;
    }
    applySound();
}

// The pause keys and the pad's Start are read on every pass, so a press on
// the title is used up there and does not pause the stage that follows.
void takePauseRequest() {
    const bool key = actionPressed(Action::Pause);
    const bool pad = padStartPressed();
    const bool newKey = key && !run.pauseKeyHeld;
    run.pauseKeyHeld = key;
    if (!newKey && !pad) return;
    if (run.paused) {
        setPaused(false);
    } else if (run.game->IsStage()) {
        setPaused(true);
    }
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
            applySound();
            break;
        case WindowEvent::FullscreenChanged:
            s.fullscreen = run.game->video.fullscreen();
            remember("fullscreen");
            break;
        case WindowEvent::Exposed:
            if (!run.active || run.paused) run.game->video.redraw();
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

void applySound() {
    const Settings& s = run.player->current;
    const float music = s.mute ? 0.0f : s.musicVolume / 100.0f;
    const float effects = s.mute ? 0.0f : s.effectsVolume / 100.0f;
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
            destroyWindow();
            return 0;
        }
        if (run.restorePending) {
            run.restorePending = false;
            run.game->Restore();
        }
        takePauseRequest();
        if (run.active && !run.paused) {
            run.game->Frame();
        } else {
            run.game->video.waitForEvents();
        }
    }
}

int runGame(Platform& platform, uint32_t seed, PlayerSettings* settings) {
    startGame(platform, seed, settings);
    return runMainLoop();
}

bool gamePaused() { return run.paused; }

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
