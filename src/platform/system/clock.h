#pragma once
#include <cstdint>

// Millisecond tick counter and the blocking wait, as the game uses them.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual uint32_t now() = 0;
    // Blocks the whole program for ms milliseconds, without spinning a core.
    virtual void block(uint32_t ms) = 0;
};

// The real clock, counting from the first call.
class SystemClock : public ClockSource {
public:
    uint32_t now() override;
    void block(uint32_t ms) override;
};

// A clock that only moves when told to: tests and the headless runner.
class SimulatedClock : public ClockSource {
public:
    uint32_t now() override { return time_; }
    void block(uint32_t ms) override { time_ += ms; }
    void set(uint32_t ms) { time_ = ms; }

private:
    uint32_t time_ = 0;
};

// The installed platform's clock (platform.h).
uint32_t tickCount();
void blockFor(uint32_t ms);
