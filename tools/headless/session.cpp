/*
 * Builds a platform from the caller's parts, or its own where a pointer is null, starts a game on
 * it and forwards to the global main loop and game.
 */
#include "headless/session.h"

#include "game/app.h"
#include "shell/launch.h"

HeadlessSession::HeadlessSession(uint32_t seed, TraceSink* trace, ClockSource* clockSource, const ReplayStart* from,
                                 LatchedInput* callerInput, PlayerSettings* player)
    : platform{video, callerInput ? *callerInput : input, clockSource ? *clockSource : clock, audio,
               trace ? *trace : noTrace} {
    if (player) usePlayerControls(platform, player->current);
    // With from given, seed is not used.
    if (from) {
        startGameAt(platform, *from, player);
    } else {
        startGame(platform, seed, player);
    }
}

// The main loop may have shut the game down already; doing it twice is harmless.
HeadlessSession::~HeadlessSession() { shutdownGame(); }

int HeadlessSession::run() { return runMainLoop(); }

// Without the leading :: this would call itself.
Game& HeadlessSession::game() { return *::game(); }
