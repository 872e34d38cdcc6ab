#include "headless/session.h"

#include "game/app.h"

HeadlessSession::HeadlessSession(uint32_t seed, TraceSink* trace, ClockSource* clockSource, const ReplayStart* from,
                                 LatchedInput* callerInput)
    : platform{video, callerInput ? *callerInput : input, clockSource ? *clockSource : clock, audio,
               trace ? *trace : noTrace} {
    if (from) {
        startGameAt(platform, *from);
    } else {
        startGame(platform, seed);
    }
}

// The main loop may have shut the game down already; doing it twice is harmless.
HeadlessSession::~HeadlessSession() { shutdownGame(); }

int HeadlessSession::run() { return runMainLoop(); }

Game& HeadlessSession::game() { return *::game(); }
