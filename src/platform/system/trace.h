#pragma once
#include <string>

// What the game reports as it runs: the headless runner writes it out, tests
// record it. The base class drops every report.
class TraceSink {
public:
    virtual ~TraceSink() = default;
    // A frame begins, before it reads any input.
    virtual void frameBegins() {}
    virtual void restart() {}
    // The player went back to the title from the menu, between two frames;
    // the restart follows at once.
    virtual void backToTitle() {}
    virtual void scene(int /*from*/, int /*to*/) {}
    virtual void music(const std::string& /*track*/) {}
    virtual void stopMusic() {}
    virtual void sound(int /*slot*/) {}
    virtual void destroyed(const std::string& /*kind*/, int /*x*/, int /*y*/) {}
};

// Hands every report on to another sink; a base for sinks that watch the
// reports on their way.
class ForwardingTrace : public TraceSink {
public:
    explicit ForwardingTrace(TraceSink& inner) : inner_(inner) {}
    void frameBegins() override { inner_.frameBegins(); }
    void restart() override { inner_.restart(); }
    void backToTitle() override { inner_.backToTitle(); }
    void scene(int from, int to) override { inner_.scene(from, to); }
    void music(const std::string& track) override { inner_.music(track); }
    void stopMusic() override { inner_.stopMusic(); }
    void sound(int slot) override { inner_.sound(slot); }
    void destroyed(const std::string& kind, int x, int y) override { inner_.destroyed(kind, x, y); }

private:
    TraceSink& inner_;
};

// The installed platform's trace (platform.h); one that drops everything
// while none is installed.
TraceSink& traceSink();
