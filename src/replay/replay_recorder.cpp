/*
 * Builds replays from what passes through the wrapped clock and trace while the game runs. A
 * restart opens a segment; from then on frameBegins adds the input of each frame and Clock::now
 * the readings, until close turns the segment into a Replay. With Cut::Plays a restart moves the
 * open segment to ending_, which still takes clock readings until the next frame begins or finish
 * is called. frame_ counts the frames begun and dates the entries.
 */
#include "replay/replay_recorder.h"

#include <algorithm>
#include <ctime>

#include "replay/replay_store.h"

ReplayRecorder::ReplayRecorder(RecordedGame game, LatchedInput& input, ClockSource& clock, TraceSink& trace,
                               Replay header, Cut cut)
    : game_(std::move(game)), input_(input), clock_(*this, clock), trace_(*this, trace), header_(std::move(header)),
      cut_(cut) {}

uint32_t ReplayRecorder::Clock::now() {
    const uint32_t reading = inner_.now();
    for (auto* segment : {&owner_.current_, &owner_.ending_}) {
        if (!*segment) continue;
        Segment& s = **segment;
        if (s.clockFrame != owner_.frame_) {
            owner_.flushClock(s);
            s.clockFrame = owner_.frame_;
        }
        const int64_t offset = int64_t{reading} - s.nominal.nominal(owner_.frame_);
        // The prediction is asked before setDrift below takes in this reading; the other way
        // round, a miss could go unseen.
        if (reading != s.nominal.predicted(owner_.frame_)) s.lastMiss = static_cast<int>(s.offsets.size());
        s.offsets.push_back(offset);
        s.nominal.setDrift(offset);
    }
    return reading;
}

void ReplayRecorder::Clock::block(uint32_t ms) {
    inner_.block(ms);
    for (auto* segment : {&owner_.current_, &owner_.ending_}) {
        if (*segment) (*segment)->nominal.block(ms);
    }
}

void ReplayRecorder::Trace::frameBegins() {
    // The recorder goes first, so the frame is counted and its input taken before the wrapped sink
    // hears of it.
    owner_.frameBegins();
    ForwardingTrace::frameBegins();
}

void ReplayRecorder::Trace::restart() {
    // First: the restart has not touched anything yet.
    owner_.restarting();
    ForwardingTrace::restart();
}

void ReplayRecorder::Trace::backToTitle() {
    owner_.titleReturn();
    ForwardingTrace::backToTitle();
}

// A whole run keeps the return, before the next frame; the restart that
// follows cuts a play at once.
void ReplayRecorder::titleReturn() {
    if (cut_ == Cut::WholeRun && current_) current_->replay.titleReturns.push_back(frame_ + 1);
}

void ReplayRecorder::flushClock(Segment& s) {
    // Readings after the last miss are as predicted and are dropped: with five readings and
    // lastMiss 2, three offsets stay. A frame without a miss leaves no clock line.
    if (s.lastMiss >= 0) {
        s.offsets.resize(static_cast<size_t>(s.lastMiss) + 1);
        s.replay.clock.push_back({s.clockFrame, std::move(s.offsets)});
    }
    s.offsets.clear();
    s.lastMiss = -1;
}

void ReplayRecorder::addInput(Segment& s) {
    // Every key: the player's bindings may make any of them a game key.
    const InputSnapshot state = input_.snapshot();
    std::vector<InputRun>& runs = s.replay.input;
    if (!runs.empty() && runs.back().state == state) {
        ++runs.back().frames;
    } else {
        runs.push_back({1, state});
    }
}

bool ReplayRecorder::stageIsCurrent() const { return game_.stageIsCurrent && game_.stageIsCurrent(); }

Replay ReplayRecorder::close(Segment& s, int lastFrame, ReplayEnd end) {
    flushClock(s);
    s.replay.lastFrame = lastFrame;
    s.replay.end = end;
    // A return after the last frame changes nothing that was played.
    std::vector<int>& returns = s.replay.titleReturns;
    while (!returns.empty() && returns.back() > lastFrame) returns.pop_back();
    // A kept play says how far it came, for the list of kept replays.
    if (cut_ == Cut::Plays) s.replay.reached = s.reached;
    // Moves the replay out, so the segment is spent afterwards.
    return std::move(s.replay);
}

void ReplayRecorder::frameBegins() {
    ++frame_;
    if (ending_) {
        Segment ended = std::move(*ending_);
        ending_.reset();
        // frame_ has already moved on, so the play's last frame, the one with the restart, is
        // frame_ - 1.
        if (ended.isPlay && onPlay) onPlay(close(ended, frame_ - 1, ReplayEnd::Restart));
    }
    if (!current_) return;
    if (stageIsCurrent()) current_->isPlay = true;
    if (game_.stageNumber) current_->reached = std::max(current_->reached, game_.stageNumber());
    addInput(*current_);
}

void ReplayRecorder::restarting() {
    if (current_ && cut_ == Cut::WholeRun) return;
    Segment next;
    next.replay = header_;
    next.replay.started = replayTimeStamp(std::time(nullptr));
    ReplayStart& start = next.replay.start;
    if (game_.restartState) start = game_.restartState();
    // Set after restartState, whose result replaces the whole start.
    start.frame = frame_;
    next.clockFrame = frame_;
    // This frame began before the segment existed, so frameBegins could not add its input here.
    addInput(next);
    if (current_) {
        if (current_->isPlay || stageIsCurrent()) current_->isPlay = true;
        // A piece without a stage is moved as well; frameBegins or finish then drops it by isPlay.
        ending_ = std::move(current_);
    }
    current_ = std::move(next);
}

std::optional<Replay> ReplayRecorder::finish(ReplayEnd end) {
    if (ending_) {
        Segment ended = std::move(*ending_);
        ending_.reset();
        // No further frame has begun, so the restart's frame is still frame_ itself.
        if (ended.isPlay && onPlay) onPlay(close(ended, frame_, ReplayEnd::Restart));
    }
    if (!current_) return std::nullopt;
    if (stageIsCurrent()) current_->isPlay = true;
    Segment last = std::move(*current_);
    current_.reset();
    if (cut_ == Cut::Plays && !last.isPlay) return std::nullopt;
    return close(last, frame_, end);
}

void ReplayRecorder::changeKeys(const KeyBindings& keys) {
    header_.keys = keys;
    // A play waiting in ending_ stays: it is complete and holds its own copy of the old keys.
    current_.reset();
}
