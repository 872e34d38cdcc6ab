#pragma once
#include <cstdint>
#include <optional>

#include "game/game.h"
#include "game/main_loop.h"
#include "game/startup.h"
#include "platform/audio/offline_audio.h"
#include "platform/platform.h"
#include "replay/replay_file.h"

// The real game on an off-screen platform: a back buffer without a window,
// silent offline audio and keys held as the caller sets them. The clock and
// the trace are the caller's, or else a simulated clock (at 0 until set) and
// no trace; so is the input, if given. Constructing it starts the game, from
// start-up or, for a replay, at the restart the replay begins with;
// destroying it shuts the game down. The game runs on the caller's main loop
// (made before the session, so that a recorder can watch it from the
// start), or else on one of the session's own. One session at a time.
class HeadlessSession {
public:
    // player, if given, holds the settings (and the file that keeps what the
    // menu changes); it must outlive the session.
    explicit HeadlessSession(uint32_t seed, TraceSink* trace = nullptr, ClockSource* clock = nullptr,
                             const ReplayStart* from = nullptr, LatchedInput* input = nullptr,
                             PlayerSettings* player = nullptr, MainLoop* loop = nullptr);
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    // The main loop until the video reports Close or Escape; the exit code.
    int run();
    Game& game();
    MainLoop& loop() { return loop_; }
    // The keys of each action (the game's own until told).
    void bindKeys(const KeyBindings& keys) { platform.keys = keys; }
    // How far a stick must be pushed (0: the classic rule, the default).
    void setStickThreshold(int percent) { platform.stickThreshold = percent; }

    OffscreenVideo video;
    LatchedInput input;    // unused when the caller gave an input
    SimulatedClock clock;  // unused when the caller gave a clock
    OfflineAudio audio;

private:
    TraceSink noTrace;
    Platform platform;
    std::optional<MainLoop> ownLoop_;
    MainLoop& loop_;
};
