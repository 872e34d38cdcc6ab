#pragma once
#include <memory>

#include "platform/surface.h"

struct SDL_Window;

// Shows the 640 x 480 back buffer in the window. Two ways: through a GL
// texture where the GL driver is a real GPU's, or written straight into the
// window's own pixels by our scaler where there is no GPU (software GL,
// virtual machines, remote desktops, Xvfb), which costs far less there.
class Presenter {
public:
    virtual ~Presenter() = default;
    // Puts the frame where the window will show it; show() makes it visible.
    virtual void draw(const Surface& frame) = 0;
    virtual void show() = 0;
    virtual const char* name() const = 0;
};

// Picks the way for this machine: ORQ_PRESENT=gl or ORQ_PRESENT=surface
// forces one; otherwise the surface where no GPU render node exists or the
// GL driver turns out to be a software one. vsync asks the texture way to
// wait for the display's refresh. Null when neither works.
std::unique_ptr<Presenter> openPresenter(SDL_Window* window, bool vsync);

// Whether the machine may have a GPU that SDL's renderer would use, asked
// without loading any driver; one answer per platform.
bool gpuLikely();

// The two ways, for openPresenter; null when they cannot start.
std::unique_ptr<Presenter> openTexturePresenter(SDL_Window* window, bool vsync, bool& softwareGl);
std::unique_ptr<Presenter> openSurfacePresenter(SDL_Window* window);
