#pragma once
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/input/input.h"
#include "platform/video/kept_rows.h"
#include "platform/video/video.h"

class SdlGamepad;

// How the window starts out.
struct WindowOptions {
    bool fullscreen = true;
    int scale = 0;            // window size as a multiple of 640 x 480; 0: the largest that fits
    int stickThreshold = 50;  // percent, for game controllers
    int pauseButton = 0;      // a plain joystick's pause button, 1-based; 0: any above the fourth
    std::string padMappings;  // a gamecontrollerdb.txt to load, or ""
    ScaleMode scaleMode = ScaleMode::Auto;
    // Where the window was last time (inside size and place); used while it
    // fits the desktop, else the window is placed as scale says.
    std::optional<PixelRect> place;
};

// The real window: full screen over the desktop, or a window of a whole
// multiple of 640 x 480 that fits the desktop and can be resized. The picture
// is letterboxed at the largest whole scale that fits (a fraction below 1x).
// Alt+Enter switches between the two. The keyboard and the first pad feed
// the input it is given; M and the volume keys come as events. The mouse
// cursor shows in a window while the mouse moves.
class SdlVideo : public Video {
public:
    // Null when no window can be opened: "orq: cannot open a window: REASON"
    // on standard error. SDL's off-screen and dummy drivers count as none
    // unless SDL_VIDEODRIVER names them. The window's keys and buttons go
    // into input, which must outlive it.
    static std::unique_ptr<SdlVideo> open(LatchedInput& input, const WindowOptions& options = {});
    ~SdlVideo() override;

    // The window's icon: the picture centred on a transparent square, its
    // key-coloured pixels transparent too.
    void setIcon(const Surface& picture);

    Surface& backBuffer() override { return back_; }
    void present() override;
    void awaitFrame() override;
    // Shows only every nth frame and paces only those: n frames go by in
    // the time of one (a replay's fast forward). 1 is normal speed.
    void setSpeed(int n) { speed_ = n < 1 ? 1 : n; }
    WindowEvent nextEvent() override;
    void waitForEvents() override;
    void redraw() override;
    bool fullscreen() const override;
    void setFullscreen(bool on) override;
    void setScaleMode(ScaleMode mode) override;
    void setWindowScale(int scale) override;
    int largestWindowScale() const override;
    void setDecoration(PictureDecoration* decoration) override { decoration_ = decoration; }
    std::string padName() const override;
    std::optional<PixelRect> windowPlace() const override;
    // How the frames reach the screen: "gl" (or the GPU renderer's name), "xrender" or "surface".
    std::string presentPath() const;

private:
    struct Sdl;
    SdlVideo(std::unique_ptr<Sdl> sdl, LatchedInput& input, const WindowOptions& options);
    void pumpEvents();
    void toggleFullscreen();
    void placeWindow();
    void updateCursor(bool moved);
    void drawPicture();

    std::unique_ptr<Sdl> sdl_;
    Surface back_;
    LatchedInput& input_;
    std::unique_ptr<SdlGamepad> gamepad_;
    std::deque<WindowEvent> pending_;
    int speed_ = 1;
    int unshown_ = 0;
    bool frameShown_ = false;  // since the last deadline
    PictureDecoration* decoration_ = nullptr;
    KeptRows keptRows_;
};
