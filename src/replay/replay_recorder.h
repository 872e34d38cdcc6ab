#pragma once
#include <functional>
#include <optional>

#include "platform/input/input.h"
#include "platform/system/clock.h"
#include "platform/system/trace.h"
#include "replay/replay_file.h"

// What a recorder reads of the game it records, asked at the moment it
// needs it.
struct RecordedGame {
    // As a restart begins: what the restart keeps (ReplayStart but its frame).
    std::function<ReplayStart()> restartState;
    // Whether a stage is current: a piece of the run that shows one is a play.
    std::function<bool()> stageIsCurrent;
    // 1 to 3 in a stage, 4 in the staff roll (kReachedStaffRoll), else 0.
    std::function<int()> stageNumber;
};

// Records what the game reads from the outside world while it runs: the input
// state as every frame begins and every clock reading. Its clock and trace go
// into the Platform in place of the ones they wrap.
//
// A recording begins at a restart. WholeRun keeps one replay from start-up to
// the end of the run (--record); Plays cuts the run at every restart and
// hands on each piece in which a stage was played: the title up to the start
// button, the play, and the frame of the restart that ends it.
class ReplayRecorder {
public:
    enum class Cut { WholeRun, Plays };

    // header gives the game version, data checksum, seed and runner options;
    // game is how the recorder looks at the game it records.
    ReplayRecorder(RecordedGame game, LatchedInput& input, ClockSource& clock, TraceSink& trace, Replay header,
                   Cut cut);
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    ClockSource& clock() { return clock_; }
    TraceSink& trace() { return trace_; }

    // Each play as it ends at a restart (Cut::Plays).
    std::function<void(const Replay&)> onPlay;

    // The player has bound other keys. The replay under way, which the old
    // keys began, cannot be played again and is let go; the next one, from
    // the next restart, has the new keys.
    void changeKeys(const KeyBindings& keys);

    // The run ends. WholeRun: the whole run. Plays: a play still under way,
    // if any (a play that ended at a restart in the last frame goes to onPlay).
    std::optional<Replay> finish(ReplayEnd end);

private:
    struct Segment {
        Replay replay;
        NominalClock nominal;
        bool isPlay = false;
        int reached = 0;  // the furthest stage it showed
        // The readings of the frame in progress, as differences from nominal.
        int clockFrame = 0;
        std::vector<int64_t> offsets;
        int lastMiss = -1;
    };

    class Clock : public ClockSource {
    public:
        Clock(ReplayRecorder& owner, ClockSource& inner) : owner_(owner), inner_(inner) {}
        uint32_t now() override;
        void block(uint32_t ms) override;

    private:
        ReplayRecorder& owner_;
        ClockSource& inner_;
    };

    class Trace : public ForwardingTrace {
    public:
        Trace(ReplayRecorder& owner, TraceSink& inner) : ForwardingTrace(inner), owner_(owner) {}
        void frameBegins() override;
        void restart() override;
        void backToTitle() override;

    private:
        ReplayRecorder& owner_;
    };

    void frameBegins();
    void titleReturn();
    void restarting();
    void addInput(Segment& segment);
    void flushClock(Segment& segment);
    Replay close(Segment& segment, int lastFrame, ReplayEnd end);
    bool stageIsCurrent() const;

    RecordedGame game_;
    LatchedInput& input_;
    Clock clock_;
    Trace trace_;
    Replay header_;
    Cut cut_;
    int frame_ = 0;
    std::optional<Segment> current_;
    std::optional<Segment> ending_;  // cut at a restart in this frame; closed when the frame is over
};
