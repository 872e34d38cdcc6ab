#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/video/scaler.h"
#include "platform/video/surface.h"
#include "platform/video/window_size.h"

// Window-level happenings, handled by the main loop one per pass.
enum class WindowEvent {
    None,
    Close,
    EscapePressed,
    Activated,
    Deactivated,
    FullscreenChanged,  // Alt+Enter switched between full screen and a window
    Exposed,            // the window needs its picture again (uncovered, resized)
    MuteToggled,        // M
    MusicVolumeDown,    // -
    MusicVolumeUp,      // =
    EffectsVolumeDown,  // [
    EffectsVolumeUp,    // ]
};

// Drawn over the picture as a window shows it, never into the back buffer,
// so the game's next frame starts from what the game drew itself.
class PictureDecoration {
public:
    virtual ~PictureDecoration() = default;
    // False when there is nothing to draw just now.
    virtual bool wantsDrawing() = 0;
    // The rows drawOver may change, in any order; the rest stays as it is.
    virtual std::vector<RowBand> rowsDrawn() = 0;
    virtual void drawOver(Surface& picture) = 0;
};

// The 640 x 480 picture the game draws into, and the flip that shows it.
class Video {
public:
    virtual ~Video() = default;
    virtual Surface& backBuffer() = 0;
    // Shows the back buffer at once.
    virtual void present() = 0;
    // Paces the game at 60 frames a second: once a frame has been shown,
    // returns at the next one's deadline. The main loop waits here before it
    // reads the next frame's input, so what is pressed until the deadline is
    // on the screen at the next present.
    virtual void awaitFrame() {}
    // The next window event, or None; never more than one per call.
    virtual WindowEvent nextEvent() = 0;
    // While the game is inactive: waits for something to happen without spinning.
    virtual void waitForEvents() = 0;
    // Shows the back buffer again as it is, while no frames run: it counts
    // as no frame and waits for no tick.
    virtual void redraw() {}
    // Whether the picture fills the screen; only a real window can be otherwise.
    virtual bool fullscreen() const { return true; }
    // Switches between full screen and a window (as Alt+Enter does).
    virtual void setFullscreen(bool /*on*/) {}
    // How the picture is scaled to the window.
    virtual void setScaleMode(ScaleMode /*mode*/) {}
    // The window's size as a multiple of 640 x 480, 0 for the largest the
    // scale mode allows on the desktop; it takes it at once when not full screen.
    virtual void setWindowScale(int /*scale*/) {}
    // The largest whole multiple of 640 x 480 whose window fits the desktop.
    virtual int largestWindowScale() const { return 1; }
    // What a real window draws over each picture it shows; null for nothing.
    virtual void setDecoration(PictureDecoration* /*decoration*/) {}
    // The name of the attached pad, "" for none.
    virtual std::string padName() const { return ""; }
    // True while the next frame should wait (a replay paused by whoever
    // watches it); asked once a pass, before a frame would run.
    virtual bool holdsFrame() { return false; }
    // Where the window is on the desktop while it is not full screen: its
    // frame's top left corner and the size of its inside.
    virtual std::optional<PixelRect> windowPlace() const { return std::nullopt; }
};

// A back buffer without a window: tests and the headless runner.
class OffscreenVideo : public Video {
public:
    OffscreenVideo() : back_(640, 480) {}
    Surface& backBuffer() override { return back_; }
    void present() override {
        ++presents_;
        if (onPresent) onPresent(back_);
    }
    WindowEvent nextEvent() override {
        if (onNextEvent) return onNextEvent();
        if (events_.empty()) return WindowEvent::None;
        const WindowEvent e = events_.front();
        events_.pop_front();
        return e;
    }
    void waitForEvents() override {}
    void redraw() override { ++redraws_; }
    bool fullscreen() const override { return full_; }
    void setFullscreen(bool on) override { full_ = on; }
    void push(WindowEvent e) { events_.push_back(e); }
    int presents() const { return presents_; }
    int redraws() const { return redraws_; }

    std::function<void(const Surface&)> onPresent;
    std::function<WindowEvent()> onNextEvent;

private:
    Surface back_;
    std::deque<WindowEvent> events_;
    int presents_ = 0;
    int redraws_ = 0;
    bool full_ = true;
};
