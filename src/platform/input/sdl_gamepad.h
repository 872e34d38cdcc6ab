#pragma once
#include <memory>
#include <string>

#include "platform/input/input.h"

union SDL_Event;

// The first pad SDL reports, read into the game's input: as a game controller
// when SDL has a mapping for it (left stick with a threshold, d-pad, A B X Y,
// Start, Back), otherwise as a plain joystick (axes 0 and 1 as they are,
// first hat, buttons 0 to 3 and a pause button). Pads may come and go at any time. Needs SDL's joystick part started.
class SdlGamepad {
public:
    explicit SdlGamepad(LatchedInput& input);
    ~SdlGamepad();
    SdlGamepad(const SdlGamepad&) = delete;
    SdlGamepad& operator=(const SdlGamepad&) = delete;

    // How far (percent) a game controller's stick must be pushed.
    void setStickThreshold(int percent) { threshold_ = percent; }
    // A plain joystick's pause button (1-based); 0: any above the fourth.
    void setPauseButton(int button) { pauseButton_ = button; }
    // The attached pad's name, "" without one.
    std::string name() const;
    // Takes the pad's part of one event: hotplug and buttons.
    void handle(const SDL_Event& event);
    // Reads the axes into the input; once per pass, after the events.
    void poll();
    bool attached() const;
    bool isController() const;

    // Adds the mappings of a gamecontrollerdb.txt file; a missing file is no
    // error, a bad one is said on standard error.
    static void loadMappings(const std::string& file);

private:
    void choose();
    void close();

    struct Device;
    std::unique_ptr<Device> device_;
    LatchedInput& input_;
    int threshold_ = 50;
    int pauseButton_ = 0;
};
