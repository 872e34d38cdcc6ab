#include "game/game.h"

#include <algorithm>
#include <string>

#include "platform/input/input.h"

Game::Game(Platform& p, int width, int height, int bpp)
    : platform(p), platformScope(p), video(p.video), screenWidth(width), screenHeight(height), bitsPerPixel(bpp) {}

Game::~Game() {
    // Scenes go from the title down to stage 1.
    for (int i = TitleScene; i >= Stage1; --i) scenes[i].Clear();
}

int Game::InitDisplay() {
    video.backBuffer().fill(0);
    return 1;
}

std::string Game::distanceText() const { return std::to_string(distance) + "0 Mile"; }
std::string Game::hpText() const { return "HP:" + std::to_string(std::max(PlayerHp(), 0)); }

void Game::Frame() {
    platform.trace.frameBegins();
    if (!IsStage() && AnyButton() && sceneSwitchHook) sceneSwitchHook(Stage1, Stage1);
    scenes[currentScene].Frame();
    if (IsStage()) {
        Surface& back = video.backBuffer();
        hud.draw(back, 50, 20, distanceText(), 255, 255, 0);
        if (currentScene != StaffRollScene) {
            hud.draw(back, 200, 20, hpText(), 255, 255, 0);
            if (distanceRunning) distance += 1;
        }
    }
    video.present();
}

int Game::Restore() {
    scenes[currentScene].Restore();
    return 1;
}

bool Game::AnyButton() const {
    JoystickState joy;
    // Buttons 1 to 4 as on the classic joystick, and a pad's own Start button.
    if (readJoystick(joy) && (joy.buttons & (0x0Fu | 1u << kStartButton))) return true;
    return actionPressed(Action::Start);
}

void Game::ChangeScene(int from, int to) {
    // Only stage changes carry the ship; a scene without one has nothing to carry.
    if (from != to && !scenes[from].list(PlayerList).empty() && !scenes[to].list(PlayerList).empty()) {
        scenes[to].PlayerAt(0)->assign(*scenes[from].PlayerAt(0));
    }
    currentScene = to;
    scenes[currentScene].Restore();
}

bool Game::InitSound() {
    music.setDevice(&platform.audio);
    return sound.InitSound(platform.audio);
}
