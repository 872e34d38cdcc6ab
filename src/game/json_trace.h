#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/system/clock.h"
#include "platform/system/trace.h"

class Game;

// The trace as JSON Lines, each event written and flushed as it happens:
// {"frame":F,"event":...}. Both the game (orq --trace) and orq-headless
// write it; a replay's trace equals the trace of the run that recorded it.
class JsonTrace : public TraceSink {
public:
    // Numbers the lines by the frames it sees begin.
    explicit JsonTrace(std::FILE* out) : out_(out), frame_(ownFrame_), counting_(true) {}
    // Numbers the lines by the caller's frame counter.
    JsonTrace(std::FILE* out, const int& frame) : out_(out), frame_(frame), counting_(false) {}

    void frameBegins() override {
        if (counting_) ++ownFrame_;
    }
    // When it counts the frames itself: the number of the frame in progress,
    // for a replay that begins inside frame n.
    void countFrom(int n) { ownFrame_ = n; }
    void restart() override;
    void scene(int from, int to) override;
    void music(const std::string& track) override;
    void stopMusic() override;
    void sound(int slot) override;
    void destroyed(const std::string& kind, int x, int y) override;
    void pause(uint32_t ms);
    void quit(int code) { quit(code, frame_); }
    void quit(int code, int frame);
    // The current scene's step, the distance, hp and list sizes.
    void state(const Game& game);
    int frame() const { return frame_; }

private:
    void line(const std::string& body) { line(frame_, body); }
    void line(int frame, const std::string& body);

    std::FILE* out_;
    int ownFrame_ = 0;
    const int& frame_;
    bool counting_;
};

// A clock that puts every blocking wait into the trace as a pause.
class PauseTracingClock : public ClockSource {
public:
    PauseTracingClock(ClockSource& inner, JsonTrace& trace) : inner_(inner), trace_(trace) {}
    uint32_t now() override { return inner_.now(); }
    void block(uint32_t ms) override {
        trace_.pause(ms);
        inner_.block(ms);
    }

private:
    ClockSource& inner_;
    JsonTrace& trace_;
};
