#include <SDL.h>

#include <cstring>

#include "platform/system/background_task.h"
#include "platform/video/presenter.h"
#include "platform/video/scaler.h"
#include "platform/video/window_repaint.h"

namespace {

PixelLayout layoutOf(const SDL_PixelFormat& f) {
    PixelLayout l;
    l.bytesPerPixel = f.BytesPerPixel;
    l.redShift = f.Rshift, l.redBits = 8 - f.Rloss;
    l.greenShift = f.Gshift, l.greenBits = 8 - f.Gloss;
    l.blueShift = f.Bshift, l.blueBits = 8 - f.Bloss;
    l.alphaMask = f.Amask;
    return l;
}

bool usable(const SDL_Surface* s) {
    return s && s->format && s->format->BytesPerPixel >= 2 && s->format->BytesPerPixel <= 4 && !s->format->palette;
}

// Scales the frame straight into the window's pixels. The borders around the
// frame are cleared only when the window changes (new size, uncovered).
class SurfacePresenter : public Presenter {
public:
    explicit SurfacePresenter(SDL_Window* window) : window_(window) {
        SDL_AddEventWatch(watch, this);
        firstTouch(SDL_GetWindowSurface(window));
    }
    ~SurfacePresenter() override {
        touching_.wait();
        SDL_DelEventWatch(watch, this);
    }

    void draw(const Surface& frame) override {
        touching_.wait();
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        if (!usable(s)) {
            surface_ = nullptr;
            return;
        }
        if (s != surface_ || s->w != width_ || s->h != height_ || changedMode) {
            surface_ = s;
            width_ = s->w;
            height_ = s->h;
            where_ = placeFrame(mode_, width_, height_, frame.width(), frame.height());
            sharp_ = wantsSharpScaling(where_, frame.width());
            changed_ = true;
            changedMode = false;
        }
        if (changed_) SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
        if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
        const PixelTarget target{static_cast<uint8_t*>(s->pixels), s->pitch, s->w, s->h, layoutOf(*s->format)};
        if (sharp_) {
            scaleFrameSharp(frame, target, where_);
        } else {
            scaleFrame(frame, target, where_);
        }
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    }

    void show() override {
        if (!surface_) return;
        if (changed_) {
            SDL_UpdateWindowSurface(window_);
            changed_ = false;
            return;
        }
        const SDL_Rect r{where_.x, where_.y, where_.w, where_.h};
        SDL_UpdateWindowSurfaceRects(window_, &r, 1);
    }

    const char* name() const override { return "surface"; }

private:
    // A new window surface is memory the system has yet to hand over, page
    // by page as it is first written (milliseconds for a large window): a
    // thread of its own writes it while the game loads, before the first
    // frame, which clears it anyway. Only draw asks SDL for the surface
    // again, which could free it: it waits for the thread first.
    void firstTouch(SDL_Surface* s) {
        if (!usable(s) || SDL_MUSTLOCK(s)) return;
        void* pixels = s->pixels;
        const size_t bytes = static_cast<size_t>(s->pitch) * s->h;
        touching_ = BackgroundTask([pixels, bytes] { std::memset(pixels, 0, bytes); });
    }

    static int watch(void* self, SDL_Event* e) {
        auto* p = static_cast<SurfacePresenter*>(self);
        if (asksForRepaint(*e, p->window_)) p->changed_ = true;
        return 0;
    }

    SDL_Window* window_;
    SDL_Surface* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    PixelRect where_;
    bool sharp_ = false;
    bool changed_ = true;
    BackgroundTask touching_;
};

}  // namespace

std::unique_ptr<Presenter> openSurfacePresenter(SDL_Window* window) {
    // Without this SDL would back the window surface with a GL texture of its
    // own, which brings back the cost this way avoids.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!usable(SDL_GetWindowSurface(window))) return nullptr;
    return std::make_unique<SurfacePresenter>(window);
}
