#pragma once
// A small stand-in for the running game: one current scene wired with
// callbacks that record what characters ask for, a simulated clock, scripted
// keys and a back buffer. One TestWorld at a time.
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "characters/exp.h"
#include "characters/tama.h"
#include "characters/volley.h"
#include "platform/audio/offline_audio.h"
#include "platform/platform.h"
#include "platform/video/surface.h"
#include "scenes/scene.h"

// A shot as a volley row, its start taken relative to (baseX, baseY).
ShotRow shotRowOf(const Tama& shot, double baseX = 0, double baseY = 0);
std::ostream& operator<<(std::ostream& out, const ShotRow& row);

struct TestWorld {
    TestWorld();
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    // Adds a character to the scene's list and returns it (still owned by the scene).
    template <class T>
    T* add(std::unique_ptr<T> c, int list) {
        T* raw = c.get();
        scene.Add(std::move(c), list);
        return raw;
    }
    // One frame of the scene, the clock moving on by a 60th of a second first.
    void frame();
    void frames(int n);

    // The shots in a list, in order, as Tama.
    std::vector<const Tama*> shots(int list = EnemyShotList) const;
    // Log entries that start with prefix, e.g. "sound".
    std::vector<std::string> logged(const std::string& prefix) const;

    Surface back{640, 480};
    SimulatedClock clock;
    LatchedInput input;
    OffscreenVideo video;  // unused: the characters draw into back
    OfflineAudio audio;    // unused: the callbacks only log sounds
    TraceSink trace;
    Platform platform{video, input, clock, audio, trace};
    PlatformScope platformScope{platform};
    Scene scene;
    // What getPlayerPosition reports when the scene has no player; nullopt
    // means "no player": nothing is written.
    std::optional<std::pair<int, int>> fakePlayer;
    // Replaces what restartGame does (default: clear the scene).
    std::function<void()> onRestart;
    // Everything the callbacks were asked, in order: "sound 3", "music brave.mid",
    // "stop_music", "switch 0 1", "restart", "start_distance", "stop_distance",
    // "explosion X Y INDEX", "shutdown_music".
    std::vector<std::string> log;
    int frameNumber = 0;

    // A bullet prototype and four explosion prototypes with real surfaces.
    std::unique_ptr<Tama> bullet;
    std::vector<std::unique_ptr<Exp>> explosions;

    static TestWorld* current;
};
