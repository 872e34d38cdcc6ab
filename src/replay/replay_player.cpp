/*
 * Feeds a recorded replay back to the game in place of live input and time. Each frameBegins on
 * the trace first moves the player on one frame and restores that frame's input, then passes the
 * call on; clock readings are worked out from the current frame.
 */
#include "replay/replay_player.h"

KeyBindings replayKeys(const Replay& replay) {
    KeyBindings keys = replay.keys;
    keys[Action::Pause].clear();
    return keys;
}

ReplayPlayer::ReplayPlayer(const Replay& replay, LatchedInput& input, TraceSink& trace)
    : replay_(replay), input_(input), clock_(*this), trace_(*this, trace), frame_(replay.start.frame) {
    if (!replay_.input.empty()) {
        input_.restore(replay_.input[0].state);
        runFramesLeft_ = replay_.input[0].frames - 1;
    }
}

void ReplayPlayer::frameBegins() {
    // Between the frames, as it was recorded: what the restart reads of the
    // clock belongs to the frame before.
    if (titleReturn_ < replay_.titleReturns.size() && replay_.titleReturns[titleReturn_] == frame_ + 1) {
        ++titleReturn_;
        if (onTitleReturn) onTitleReturn();
    }
    ++frame_;
    reading_ = 0;
    while (clockLine_ < replay_.clock.size() && replay_.clock[clockLine_].frame < frame_) ++clockLine_;
    // Runs of 3 and 2 frames from frame 0 cover frames 0 to 2 and 3 to 4. After the last run its
    // state stays in force.
    if (runFramesLeft_ > 0) {
        --runFramesLeft_;
    } else if (run_ + 1 < replay_.input.size()) {
        ++run_;
        runFramesLeft_ = replay_.input[run_].frames - 1;
    }
    if (run_ < replay_.input.size()) input_.restore(replay_.input[run_].state);
}

void ReplayPlayer::Trace::frameBegins() {
    owner_.frameBegins();
    ForwardingTrace::frameBegins();
}

uint32_t ReplayPlayer::Clock::now() {
    ReplayPlayer& p = owner_;
    if (p.clockLine_ < p.replay_.clock.size()) {
        const ClockLine& line = p.replay_.clock[p.clockLine_];
        // The drift outlasts this reading, so later ones without an offset reuse it: at frame 60
        // with no waits, offset 3 gives 1003 until another replaces it.
        if (line.frame == p.frame_ && p.reading_ < line.offsets.size()) p.nominal_.setDrift(line.offsets[p.reading_]);
    }
    ++p.reading_;
    return static_cast<uint32_t>(p.nominal_.predicted(p.frame_));
}

void ReplayPlayer::Clock::block(uint32_t ms) {
    owner_.nominal_.block(ms);
    if (owner_.onBlock) owner_.onBlock(ms);
}
