#pragma once
#include <deque>
#include <memory>

#include "platform/input.h"
#include "platform/video.h"

// The real window: covers the desktop and shows the 640 x 480 picture at the
// largest whole scale that fits, with black borders. Alt+Enter switches to a
// normal window of twice the size and back. The keyboard and the first game
// controller feed the input it is given.
class SdlVideo : public Video {
public:
    // Null when no window can be opened (the reason goes to standard error).
    // The window's keys and buttons go into input, which must outlive it.
    static std::unique_ptr<SdlVideo> open(LatchedInput& input);
    ~SdlVideo() override;

    // The window's icon: the picture centred on a transparent square, its
    // key-coloured pixels transparent too.
    void setIcon(const Surface& picture);

    Surface& backBuffer() override { return back_; }
    void present() override;
    // Shows only every nth frame and paces only those: n frames go by in
    // the time of one (a replay's fast forward). 1 is normal speed.
    void setSpeed(int n) { speed_ = n < 1 ? 1 : n; }
    WindowEvent nextEvent() override;
    void waitForEvents() override;

private:
    struct Sdl;
    SdlVideo(std::unique_ptr<Sdl> sdl, LatchedInput& input);
    void pumpEvents();
    void toggleFullscreen();
    void updateController();

    std::unique_ptr<Sdl> sdl_;
    Surface back_;
    LatchedInput& input_;
    std::deque<WindowEvent> pending_;
    int speed_ = 1;
    int unshown_ = 0;
};
