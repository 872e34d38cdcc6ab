// Where there is no GPU, an X server scales faster than a client can: the
// frame goes over at its own size through shared memory, and the server's
// RENDER extension repeats each pixel into the window. The client writes a
// quarter of the bytes at 2x, and the server reads those instead of a whole
// window's worth. Only whole scales go this way, which repetition draws
// exactly; any other falls to the window-surface way.
#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <bit>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "platform/video/presenter.h"
#include "platform/video/scaler.h"
#include "platform/video/window_repaint.h"

namespace {

// Shared memory works only where client and server share a machine.
bool localDisplay(Display* display) {
    const char* name = DisplayString(display);
    return name && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0);
}

PixelLayout layoutOf(const XImage& image) {
    const auto channel = [](unsigned long mask, int& shift, int& bits) {
        shift = mask ? std::countr_zero(mask) : 0;
        bits = std::popcount(mask);
    };
    PixelLayout l;
    l.bytesPerPixel = image.bits_per_pixel / 8;
    channel(image.red_mask, l.redShift, l.redBits);
    channel(image.green_mask, l.greenShift, l.greenBits);
    channel(image.blue_mask, l.blueShift, l.blueBits);
    return l;
}

// A failed request is reported later, to an error handler; the attach is
// the one that can fail on a working display (no access to the segment).
bool attachFailed = false;
int noteAttachFailure(Display*, XErrorEvent*) {
    attachFailed = true;
    return 0;
}

// The frame's shared memory, seen by the server as a pixmap where it allows
// that, else as an image put into a pixmap of its own.
struct SharedFrame {
    Display* display = nullptr;
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
    Pixmap pixmap = 0;
    bool sharedPixmap = false;

    ~SharedFrame() {
        if (pixmap) XFreePixmap(display, pixmap);
        if (segment.shmaddr) {
            XShmDetach(display, &segment);
            XSync(display, False);
            shmdt(segment.shmaddr);
        }
        if (image) {
            image->data = nullptr;
            XDestroyImage(image);
        }
    }

    bool open(Display* d, Window window, const XWindowAttributes& attributes, int width, int height) {
        display = d;
        image = XShmCreateImage(d, attributes.visual, attributes.depth, ZPixmap, nullptr, &segment, width, height);
        if (!image || image->bits_per_pixel < 16 || image->bits_per_pixel % 8 != 0) return false;
        segment.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
        if (segment.shmid < 0) return false;
        void* memory = shmat(segment.shmid, nullptr, 0);
        // Marked for removal at once: it goes when both sides let go, however the game ends.
        shmctl(segment.shmid, IPC_RMID, nullptr);
        if (memory == reinterpret_cast<void*>(-1)) return false;
        segment.shmaddr = image->data = static_cast<char*>(memory);
        segment.readOnly = False;
        XSync(d, False);
        attachFailed = false;
        const auto previous = XSetErrorHandler(noteAttachFailure);
        XShmAttach(d, &segment);
        XSync(d, False);
        XSetErrorHandler(previous);
        if (attachFailed) {
            shmdt(segment.shmaddr);
            segment.shmaddr = nullptr;
            return false;
        }
        int major = 0, minor = 0;
        Bool pixmaps = False;
        sharedPixmap = XShmQueryVersion(d, &major, &minor, &pixmaps) && pixmaps && XShmPixmapFormat(d) == ZPixmap;
        pixmap = sharedPixmap ? XShmCreatePixmap(d, window, segment.shmaddr, &segment, width, height, attributes.depth)
                              : XCreatePixmap(d, window, width, height, attributes.depth);
        return pixmap != 0;
    }
};

class XRenderPresenter : public Presenter {
public:
    XRenderPresenter(SDL_Window* window, Display* display, Window xwindow)
        : window_(window), display_(display), xwindow_(xwindow) {
        SDL_AddEventWatch(watch, this);
    }
    ~XRenderPresenter() override {
        SDL_DelEventWatch(watch, this);
        if (source_) XRenderFreePicture(display_, source_);
        if (target_) XRenderFreePicture(display_, target_);
        if (gc_) XFreeGC(display_, gc_);
    }

    bool open(int frameWidth, int frameHeight) {
        XWindowAttributes attributes{};
        // SDL takes a DirectColor visual where there is one (for gamma ramps),
        // with a colour map that leaves pixels as they are: as good as TrueColor.
        if (!XGetWindowAttributes(display_, xwindow_, &attributes) ||
            (attributes.visual->c_class != TrueColor && attributes.visual->c_class != DirectColor))
            return false;
        XRenderPictFormat* format = XRenderFindVisualFormat(display_, attributes.visual);
        if (!format || !frame_.open(display_, xwindow_, attributes, frameWidth, frameHeight)) return false;
        XGCValues black{};
        black.foreground = BlackPixel(display_, DefaultScreen(display_));
        gc_ = XCreateGC(display_, xwindow_, GCForeground, &black);
        source_ = XRenderCreatePicture(display_, frame_.pixmap, format, 0, nullptr);
        target_ = XRenderCreatePicture(display_, xwindow_, format, 0, nullptr);
        XRenderSetPictureFilter(display_, source_, const_cast<char*>(FilterNearest), nullptr, 0);
        layout_ = layoutOf(*frame_.image);
        width_ = frameWidth;
        height_ = frameHeight;
        return true;
    }

    void draw(const Surface& frame) override {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (w != windowWidth_ || h != windowHeight_ || changedMode) {
            windowWidth_ = w;
            windowHeight_ = h;
            where_ = placeFrame(mode_, w, h, frame.width(), frame.height());
            changed_ = true;
            changedMode = false;
        }
        const int factor = wholeFactor(where_, width_, height_);
        if (factor == 0 || frame.width() != width_ || frame.height() != height_) {
            drawElsewhere(frame);
            return;
        }
        if (other_ && othersTurn_) {
            othersTurn_ = false;
            changed_ = true;
        }
        if (factor != factor_) {
            const XFixed inverse = XDoubleToFixed(1.0 / factor);
            XTransform scale{{{inverse, 0, 0}, {0, inverse, 0}, {0, 0, XDoubleToFixed(1)}}};
            XRenderSetPictureTransform(display_, source_, &scale);
            factor_ = factor;
        }
        const PixelTarget target{reinterpret_cast<uint8_t*>(frame_.image->data), frame_.image->bytes_per_line, width_,
                                 height_, layout_};
        scaleFrame(frame, target, {0, 0, width_, height_});
        drawn_ = true;
    }

    void show() override {
        if (othersTurn_) {
            other_->show();
            return;
        }
        if (!drawn_) return;
        if (changed_) {
            XFillRectangle(display_, xwindow_, gc_, 0, 0, windowWidth_, windowHeight_);
            changed_ = false;
        }
        if (!frame_.sharedPixmap) {
            XShmPutImage(display_, frame_.pixmap, gc_, frame_.image, 0, 0, 0, 0, width_, height_, False);
        }
        XRenderComposite(display_, PictOpSrc, source_, None, target_, 0, 0, 0, 0, where_.x, where_.y, where_.w,
                         where_.h);
        // Waited for, so the next frame may write the memory the server reads:
        // the wait goes out with the drawing and costs the server no wake-up
        // of its own.
        XSync(display_, False);
    }

    const char* name() const override { return othersTurn_ ? other_->name() : "xrender"; }

private:
    // A scale that is not whole is drawn by the window-surface way, made the
    // first time one is asked for.
    void drawElsewhere(const Surface& frame) {
        if (!other_) other_ = openSurfacePresenter(window_);
        if (!other_) return;
        if (!othersTurn_) {
            othersTurn_ = true;
            other_->repaintAll();
        }
        other_->setScaleMode(mode_);
        other_->draw(frame);
    }

    static int watch(void* self, SDL_Event* e) {
        auto* p = static_cast<XRenderPresenter*>(self);
        if (asksForRepaint(*e, p->window_)) p->changed_ = true;
        return 0;
    }

    SDL_Window* window_;
    Display* display_;
    Window xwindow_;
    SharedFrame frame_;
    GC gc_ = nullptr;
    Picture source_ = 0;
    Picture target_ = 0;
    PixelLayout layout_;
    int width_ = 0;
    int height_ = 0;
    int windowWidth_ = -1;
    int windowHeight_ = -1;
    PixelRect where_;
    int factor_ = 0;
    bool changed_ = true;
    bool drawn_ = false;
    std::unique_ptr<Presenter> other_;
    bool othersTurn_ = false;
};

}  // namespace

std::unique_ptr<Presenter> openXRenderPresenter(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    Display* display = info.info.x11.display;
    int event = 0, error = 0;
    if (!localDisplay(display) || !XShmQueryExtension(display) || !XRenderQueryExtension(display, &event, &error))
        return nullptr;
    auto presenter = std::make_unique<XRenderPresenter>(window, display, info.info.x11.window);
    if (!presenter->open(kFrameWidth, kFrameHeight)) return nullptr;
    return presenter;
}
