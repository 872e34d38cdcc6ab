#pragma once
#include <string>

class Character;

// What the game reports as it runs, for the headless runner's trace. With no
// sink installed every report is dropped.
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

void setTraceSink(TraceSink* sink);
TraceSink* traceSink();

// The class name of a character, e.g. "Zako9".
std::string kindName(const Character& character);
void traceDestroyed(const Character& character);
