#pragma once
#include <functional>

#include "platform/input/input.h"
#include "platform/system/clock.h"
#include "platform/system/trace.h"
#include "replay/replay_file.h"

// The keys a replay plays with: the recorded ones, but none for the pause,
// which the recorded keys would otherwise ask for between frames (a pause key
// held as a frame began) and so stop their own playback.
KeyBindings replayKeys(const Replay& replay);

// Feeds a replay to the game: as every frame begins, the input state it
// recorded, and the clock readings it recorded. Its clock and trace go into
// the Platform; the input it fills is the one the Platform reads. Start the
// game with MainLoop::startAt(platform, replay.start).
class ReplayPlayer {
public:
    ReplayPlayer(const Replay& replay, LatchedInput& input, TraceSink& trace);
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    ClockSource& clock() { return clock_; }
    TraceSink& trace() { return trace_; }
    // What a blocking wait does besides moving the replay's clock on; nothing
    // by default (the runner). The window waits for real.
    std::function<void(uint32_t ms)> onBlock;
    // The player went back to the title from the menu here, before the frame
    // that begins: the game's restart (restartGame). It is called as that
    // frame begins, before anything of it is read.
    std::function<void()> onTitleReturn;

    int frame() const { return frame_; }
    // Every recorded frame has run.
    bool finished() const { return frame_ >= replay_.lastFrame; }

private:
    class Clock : public ClockSource {
    public:
        explicit Clock(ReplayPlayer& owner) : owner_(owner) {}
        uint32_t now() override;
        void block(uint32_t ms) override;

    private:
        ReplayPlayer& owner_;
    };

    class Trace : public ForwardingTrace {
    public:
        Trace(ReplayPlayer& owner, TraceSink& inner) : ForwardingTrace(inner), owner_(owner) {}
        void frameBegins() override;

    private:
        ReplayPlayer& owner_;
    };

    void frameBegins();

    const Replay& replay_;
    LatchedInput& input_;
    Clock clock_;
    Trace trace_;
    NominalClock nominal_;
    int frame_;
    size_t run_ = 0;          // the input run of this frame
    int runFramesLeft_ = 0;   // frames of that run after this one
    size_t clockLine_ = 0;    // the first clock line not before this frame
    size_t reading_ = 0;      // readings so far in this frame
    size_t titleReturn_ = 0;  // the first return to the title still to come
};
