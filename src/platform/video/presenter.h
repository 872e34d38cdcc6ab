#pragma once
#include <functional>
#include <memory>
#include <string_view>

#include "platform/video/scaler.h"
#include "platform/video/surface.h"

struct SDL_Window;

// Shows the 640 x 480 back buffer in the window. Three ways: through a GL
// texture where the GL driver is a real GPU's; where there is no GPU
// (software GL, virtual machines, remote desktops, Xvfb), which costs far
// less there, scaled by the X server from the frame in shared memory, or
// written straight into the window's own pixels by our scaler.
class Presenter {
public:
    virtual ~Presenter() = default;
    // Puts the frame where the window will show it; show() makes it visible.
    virtual void draw(const Surface& frame) = 0;
    virtual void show() = 0;
    virtual const char* name() const = 0;
    void setScaleMode(ScaleMode mode) {
        if (mode != mode_) changedMode = true;
        mode_ = mode;
    }
    // Draws the whole window on the next frame, borders too: another way drew there.
    void repaintAll() { changedMode = true; }

protected:
    ScaleMode mode_ = ScaleMode::Auto;
    bool changedMode = false;
};

// Picks the way for this machine: ORQ_PRESENT=gl, xrender or surface forces
// one; otherwise the server's scaling, else the surface, where no GPU is
// likely (gpuLikely) or the GL driver turns out to be a software one. vsync
// asks the texture way to wait for the display's refresh. Null when none works.
std::unique_ptr<Presenter> openPresenter(SDL_Window* window, bool vsync);

// Whether the machine may have a GPU that SDL's renderer would use, asked
// without loading any driver; one answer per platform (on Linux, whether a
// GPU render node exists; on Windows yes, but under Wine the host's answer).
bool gpuLikely();

// How openPresenter decides, with the ways handed in. request is ORQ_PRESENT
// ("" for none; anything but "gl", "xrender" or "surface" is said on standard
// error and taken as none); renderNode tells whether the machine has a GPU
// render node. A way asked for that fails falls to the next cheapest.
struct PresenterOpeners {
    std::function<std::unique_ptr<Presenter>()> serverScaled;
    std::function<std::unique_ptr<Presenter>()> surface;
    // Sets softwareGl when the GL driver turns out to be a software one.
    std::function<std::unique_ptr<Presenter>(bool& softwareGl)> texture;
};
std::unique_ptr<Presenter> choosePresenter(std::string_view request, bool renderNode, const PresenterOpeners& open);

// The ways, for openPresenter; null when they cannot start (the server's
// scaling needs a local X display with shared memory and RENDER; it exists
// only where X does).
std::unique_ptr<Presenter> openTexturePresenter(SDL_Window* window, bool vsync, bool& softwareGl);
std::unique_ptr<Presenter> openXRenderPresenter(SDL_Window* window);
std::unique_ptr<Presenter> openSurfacePresenter(SDL_Window* window);
