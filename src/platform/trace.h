#pragma once
#include <string>

// What the game reports as it runs: the headless runner writes it out, tests
// record it. The base class drops every report.
class TraceSink {
public:
    virtual ~TraceSink() = default;
    virtual void restart() {}
    virtual void scene(int /*from*/, int /*to*/) {}
    virtual void music(const std::string& /*track*/) {}
    virtual void stopMusic() {}
    virtual void sound(int /*slot*/) {}
    virtual void destroyed(const std::string& /*kind*/, int /*x*/, int /*y*/) {}
};

// The installed platform's trace (platform.h); one that drops everything
// while none is installed.
TraceSink& traceSink();
