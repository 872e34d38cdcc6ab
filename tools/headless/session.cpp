/*
 * Assembles the platform from the caller's parts or the session's own, and ties the game's start
 * and shutdown to the session's lifetime.
 */
#include "headless/session.h"

#include "game/app.h"
#include "shell/launch.h"

// Each null pointer selects the session's own member. ownLoop_ must stay declared before loop_,
// which may bind to the loop emplaced in it.
HeadlessSession::HeadlessSession(uint32_t seed, TraceSink* trace, ClockSource* clockSource, const ReplayStart* from,
                                 LatchedInput* callerInput, PlayerSettings* player, MainLoop* loop)
    : platform{video, callerInput ? *callerInput : input, clockSource ? *clockSource : clock, audio,
               trace ? *trace : noTrace},
      loop_(loop ? *loop : ownLoop_.emplace()) {
    if (player) usePlayerControls(platform, player->current);
    if (from) {
        loop_.startAt(platform, *from, player);
    } else {
        loop_.start(platform, seed, player);
    }
}

// The main loop may have shut the game down already; doing it twice is harmless.
HeadlessSession::~HeadlessSession() { loop_.shutdown(); }

int HeadlessSession::run() { return loop_.run(); }

Game& HeadlessSession::game() { return *loop_.game(); }
