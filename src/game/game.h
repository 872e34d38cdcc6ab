#pragma once
#include <array>
#include <memory>

#include "media/music.h"
#include "media/sound_effects.h"
#include "platform/platform.h"
#include "platform/text/hud_text.h"
#include "scenes/scene.h"

// The one top-level object: the display, the five scenes, the sound slots,
// the music and the distance counter. While it lives, its platform is the
// one the characters reach through the free functions.
class Game {
public:
    Game(Platform& platform, int screenWidth, int screenHeight, int bitsPerPixel);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    int InitDisplay();
    void Frame();
    int Restore();
    // The stages and the staff roll, which show the head-up display.
    bool IsStage() const { return currentScene >= Stage1 && currentScene <= StaffRollScene; }
    bool AnyButton() const;
    int PlayerHp() const { return scenes[currentScene].PlayerHp(); }
    void ChangeScene(int from, int to);
    // Hands the platform's audio device to the sound slots and the music;
    // true when it reaches a loudspeaker.
    bool InitSound();
    void ReleaseSound() { sound.ReleaseSound(); }
    Surface* backBuffer() { return &video.backBuffer(); }
    Scene& current() { return scenes[currentScene]; }

    // The head-up display texts of the current frame.
    std::string distanceText() const;
    std::string hpText() const;

    Platform& platform;
    PlatformScope platformScope;  // installed first and removed last: the scenes use it to the end
    Video& video;
    int screenWidth;
    int screenHeight;
    int bitsPerPixel;
    int distanceRunning = 0;
    std::array<Scene, kSceneCount> scenes;
    int currentScene = 0;
    SoundEffects sound;
    Music music;
    void (*sceneSwitchHook)(int from, int to) = nullptr;
    int distance = 0;

private:
    HudText hud;
};
