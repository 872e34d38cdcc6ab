#include "platform/video/sdl_video.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/input/sdl_gamepad.h"
#include "platform/system/frame_pacer.h"
#include "platform/system/hangup.h"
#include "platform/system/message_box.h"
#include "platform/system/player_notes.h"
#include "platform/video/display_lost.h"
#include "platform/video/frame_report.h"
#include "platform/video/presenter.h"
#include "platform/video/window_failure.h"
#include "platform/video/window_manager.h"
#include "platform/video/window_size.h"

namespace {
// Vertical sync helps only when it ticks in step with 60 frames a second.
bool refreshSuitsVsync(int hz) {
    if (hz <= 0) return false;
    const double multiple = std::round(hz / 60.0);
    return multiple >= 1 && std::abs(hz - multiple * 60.0) <= 0.01 * multiple * 60.0;
}

// How long the mouse cursor stays after the mouse stops moving.
constexpr Uint32 kCursorIdleMs = 2000;

std::unique_ptr<SdlVideo> cannotOpen(const std::string& why) {
    std::fprintf(stderr, "orq: cannot open a window: %s\n", why.c_str());
    SDL_Quit();
    showRefusal("The game cannot open its window: " + why + ".");
    return nullptr;
}

// Two things SDL sets up under X that the game has no use for, each costing
// milliseconds before the first frame: the input method's compose table (the
// game reads keys, never text; without it no dead key is held back either),
// and, where no session bus runs (a bare X server), D-Bus's autolaunch, which
// forks the game to look for dbus-launch and may leave a bus daemon behind.
void skipUnusedDesktopServices() {
    SDL_setenv("XCOMPOSEFILE", "/dev/null", 0);
    SDL_setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

// SDL's fall-backs that show nothing on any screen.
bool invisibleDriver(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}
}  // namespace

struct SdlVideo::Sdl {
    SDL_Window* window = nullptr;
    std::unique_ptr<Presenter> presenter;
    bool fullscreen = true;
    // Only a window manager carries out a full-screen request, and SDL waits
    // a tenth of a second for it to answer each.
    bool managed = true;
    int scale = 0;
    ScaleMode scaleMode = ScaleMode::Auto;
    std::optional<PixelRect> place;  // the window's last place, while it fits
    bool cursorShown = false;
    Uint32 lastMouseMove = 0;
    FramePacer pacer;
    FrameReport report;
};

std::unique_ptr<SdlVideo> SdlVideo::open(LatchedInput& input, const WindowOptions& options) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    skipUnusedDesktopServices();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) return cannotOpen(SDL_GetError());
    treatHangupAsTerminate();  // after SDL_Init, which takes SIGTERM
    const char* driver = SDL_GetCurrentVideoDriver();
    if ((!asked || !*asked) && invisibleDriver(driver)) {
        return cannotOpen(std::string("no display (SDL found only its ") + driver +
                          " driver; is DISPLAY or WAYLAND_DISPLAY set?)");
    }
    auto sdl = std::make_unique<Sdl>();
    sdl->fullscreen = options.fullscreen;
    sdl->scale = options.scale;
    sdl->scaleMode = options.scaleMode;
    sdl->place = options.place;
    // Made hidden, and shown once we know whether a window manager runs.
    if (options.fullscreen) {
        // Created at the desktop's own size, so it covers the desktop even where
        // no window manager carries out the full-screen request; where none
        // runs, that request is not made.
        SDL_Rect desktop{0, 0, 1280, 960};
        SDL_GetDisplayBounds(0, &desktop);
        sdl->window = SDL_CreateWindow("ORQ", desktop.x, desktop.y, desktop.w, desktop.h,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    } else {
        SDL_Rect usable{0, 0, 640, 480};
        SDL_GetDisplayUsableBounds(0, &usable);
        PixelRect r = windowedPlacement({usable.x, usable.y, usable.w, usable.h}, {}, options.scale, options.scaleMode);
        if (options.place && fitsInside(*options.place, {usable.x, usable.y, usable.w, usable.h})) r = *options.place;
        sdl->window = SDL_CreateWindow("ORQ", r.x, r.y, r.w, r.h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    }
    if (!sdl->window) return cannotOpen(windowFailureReason(SDL_GetError()));
    watchDisplayConnection();
    sdl->managed = windowManagerRuns(sdl->window);
    if (options.fullscreen && sdl->managed) SDL_SetWindowFullscreen(sdl->window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowWindow(sdl->window);
    SDL_DisplayMode mode{};
    const bool vsync = SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(sdl->window), &mode) == 0 &&
                       refreshSuitsVsync(mode.refresh_rate);
    sdl->presenter = openPresenter(sdl->window, vsync);
    if (!sdl->presenter) {
        const std::string why = SDL_GetError();
        SDL_DestroyWindow(sdl->window);
        return cannotOpen(why);
    }
    sdl->report.setPath(sdl->presenter->name());
    SDL_ShowCursor(SDL_DISABLE);
    SdlGamepad::loadMappings(options.padMappings);
    return std::unique_ptr<SdlVideo>(new SdlVideo(std::move(sdl), input, options));
}

SdlVideo::SdlVideo(std::unique_ptr<Sdl> sdl, LatchedInput& input, const WindowOptions& options)
    : sdl_(std::move(sdl)), back_(640, 480), input_(input), gamepad_(std::make_unique<SdlGamepad>(input)) {
    gamepad_->setStickThreshold(options.stickThreshold);
    gamepad_->setPauseButton(options.pauseButton);
    sdl_->presenter->setScaleMode(options.scaleMode);
    // Now that the window manager may have framed it, fit the frame too.
    if (!sdl_->fullscreen) placeWindow();
}

SdlVideo::~SdlVideo() {
    gamepad_.reset();
    sdl_->presenter.reset();
    SDL_DestroyWindow(sdl_->window);
    SDL_Quit();
}

void SdlVideo::setIcon(const Surface& picture) {
    const int side = std::max(picture.width(), picture.height());
    if (side == 0) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    SDL_FillRect(icon, nullptr, 0);
    const int left = (side - picture.width()) / 2;
    const int top = (side - picture.height()) / 2;
    for (int y = 0; y < picture.height(); ++y) {
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(icon->pixels) + (top + y) * icon->pitch) + left;
        for (int x = 0; x < picture.width(); ++x) {
            const uint16_t c = picture.pixel(x, y);
            if (c == kColorKey) continue;
            // 5-6-5 to 8-8-8, full stays full.
            const Uint32 r = ((c >> 11) & 0x1F) * 255 / 31, g = ((c >> 5) & 0x3F) * 255 / 63, b = (c & 0x1F) * 255 / 31;
            out[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    SDL_SetWindowIcon(sdl_->window, icon);
    SDL_FreeSurface(icon);
}

bool SdlVideo::fullscreen() const {
    const int page = pageFullscreen();
    return page >= 0 ? page != 0 : sdl_->fullscreen;
}

void SdlVideo::drawPicture() {
    if (decoration_ && decoration_->wantsDrawing()) {
        // Drawn over the back buffer itself, which gets back its rows once
        // the picture is taken: a copy of the few rows a decoration covers
        // costs a fraction of a copy of the whole picture.
        const std::vector<RowBand> rows = decoration_->rowsDrawn();
        keptRows_.keep(back_, rows);
        decoration_->drawOver(back_);
        sdl_->presenter->draw(back_);
        keptRows_.restore(back_);
    } else {
        sdl_->presenter->draw(back_);
    }
}

void SdlVideo::present() {
    if (++unshown_ < speed_) return;
    unshown_ = 0;
    drawPicture();
    sdl_->presenter->show();
    sdl_->report.framePresented();
    frameShown_ = true;
}

void SdlVideo::awaitFrame() {
    // Only a shown frame waits: the frames a fast forward leaves out run in
    // the time of the one shown, and while no frames run there is no deadline.
    if (!frameShown_) return;
    frameShown_ = false;
    sdl_->pacer.wait();
}

void SdlVideo::redraw() {
    drawPicture();
    sdl_->presenter->show();
}

void SdlVideo::setFullscreen(bool on) {
    if (on != fullscreen()) toggleFullscreen();
}

void SdlVideo::setScaleMode(ScaleMode mode) {
    sdl_->scaleMode = mode;
    sdl_->presenter->setScaleMode(mode);
}

void SdlVideo::setWindowScale(int scale) {
    sdl_->scale = scale;
    // A size asked for in play replaces the place kept from before.
    sdl_->place.reset();
    if (!sdl_->fullscreen) placeWindow();
}

int SdlVideo::largestWindowScale() const {
    const int display = std::max(0, SDL_GetWindowDisplayIndex(sdl_->window));
    SDL_Rect usable{0, 0, 640, 480};
    SDL_GetDisplayUsableBounds(display, &usable);
    WindowBorders frame;
    if (SDL_GetWindowBordersSize(sdl_->window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) frame = {};
    const PixelRect r = windowedPlacement({usable.x, usable.y, usable.w, usable.h}, frame, 0, ScaleMode::Integer);
    return std::max(1, r.w / 640);
}

std::string SdlVideo::presentPath() const { return sdl_->presenter->name(); }

std::string SdlVideo::padName() const { return gamepad_->name(); }

std::optional<PixelRect> SdlVideo::windowPlace() const {
    if (sdl_->fullscreen) return sdl_->place;
    // The frame's corner and the inside's size. The corner is what a window
    // manager on X places a new window by; Windows (and a move once the
    // frame is known) takes the inside's, placeWindow adds the frame.
    PixelRect r;
    SDL_GetWindowPosition(sdl_->window, &r.x, &r.y);
    SDL_GetWindowSize(sdl_->window, &r.w, &r.h);
    WindowBorders frame;
    if (SDL_GetWindowBordersSize(sdl_->window, &frame.top, &frame.left, &frame.bottom, &frame.right) == 0) {
        r.x -= frame.left;
        r.y -= frame.top;
    }
    return r;
}

void SdlVideo::placeWindow() {
    const int display = std::max(0, SDL_GetWindowDisplayIndex(sdl_->window));
    SDL_Rect usable{0, 0, 640, 480};
    SDL_GetDisplayUsableBounds(display, &usable);
    WindowBorders frame;
    if (SDL_GetWindowBordersSize(sdl_->window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) frame = {};
    const PixelRect desk{usable.x, usable.y, usable.w, usable.h};
    PixelRect r = windowedPlacement(desk, frame, sdl_->scale, sdl_->scaleMode);
    // The place kept is the frame's corner: the inside is inside the frame.
    const std::optional<PixelRect> inside =
        sdl_->place ? std::optional<PixelRect>(PixelRect{sdl_->place->x + frame.left, sdl_->place->y + frame.top,
                                                         sdl_->place->w, sdl_->place->h})
                    : std::nullopt;
    if (inside && fitsInside(*inside, desk)) {
        r = *inside;
    } else if (const int fits = ::largestWindowScale(desk, frame); sdl_->scale > fits && fits > 0) {
        const std::string asked = std::to_string(sdl_->scale), taken = std::to_string(fits);
        notePlayer("Window " + asked + "x does not fit: " + taken + "x",
                   "a window " + asked + " times 640 x 480 does not fit the desktop (" + std::to_string(desk.w) +
                       " x " + std::to_string(desk.h) + "); it is " + taken + " times instead");
    }
    SDL_SetWindowSize(sdl_->window, r.w, r.h);
    SDL_SetWindowPosition(sdl_->window, r.x, r.y);
}

void SdlVideo::updateCursor(bool moved) {
    // Only a window shows the cursor, and only while the mouse is in use.
    const Uint32 now = SDL_GetTicks();
    if (moved) sdl_->lastMouseMove = now;
    const bool show = !sdl_->fullscreen && sdl_->lastMouseMove != 0 && now - sdl_->lastMouseMove < kCursorIdleMs;
    if (show != sdl_->cursorShown) {
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
        sdl_->cursorShown = show;
    }
}

void SdlVideo::toggleFullscreen() {
    if (handFullscreenToPage(!fullscreen())) {
        pending_.push_back(WindowEvent::FullscreenChanged);
        return;
    }
    // The window's place is kept for when it comes back.
    if (!sdl_->fullscreen) sdl_->place = windowPlace();
    sdl_->fullscreen = !sdl_->fullscreen;
    if (sdl_->fullscreen) {
        // Cover the desktop first: without a window manager the full-screen
        // request alone does not resize the window, and it is not made.
        SDL_Rect desktop;
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(sdl_->window), &desktop) == 0) {
            SDL_SetWindowPosition(sdl_->window, desktop.x, desktop.y);
            SDL_SetWindowSize(sdl_->window, desktop.w, desktop.h);
        }
        if (sdl_->managed) SDL_SetWindowFullscreen(sdl_->window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        if (sdl_->managed) SDL_SetWindowFullscreen(sdl_->window, 0);
        placeWindow();
    }
    sdl_->lastMouseMove = 0;
    updateCursor(false);
    pending_.push_back(WindowEvent::FullscreenChanged);
}

namespace {
bool toKey(SDL_Scancode code, Key& key) {
    switch (code) {
#define ORQ_KEY_CASE(name, text, scancode) \
    case SDL_SCANCODE_##scancode: key = Key::name; return true;
        ORQ_KEYS(ORQ_KEY_CASE)
#undef ORQ_KEY_CASE
        case SDL_SCANCODE_KP_ENTER: key = Key::Return; return true;
        case SDL_SCANCODE_RSHIFT: key = Key::Shift; return true;
        case SDL_SCANCODE_RCTRL: key = Key::Ctrl; return true;
        default: return false;
    }
}

// The fixed keys for the sound, which no action takes away.
WindowEvent soundKeyEvent(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_M: return WindowEvent::MuteToggled;
        case SDL_SCANCODE_MINUS:
        case SDL_SCANCODE_KP_MINUS: return WindowEvent::MusicVolumeDown;
        case SDL_SCANCODE_EQUALS:
        case SDL_SCANCODE_KP_PLUS: return WindowEvent::MusicVolumeUp;
        case SDL_SCANCODE_LEFTBRACKET: return WindowEvent::EffectsVolumeDown;
        case SDL_SCANCODE_RIGHTBRACKET: return WindowEvent::EffectsVolumeUp;
        default: return WindowEvent::None;
    }
}
}  // namespace

void SdlVideo::pumpEvents() {
    // Keys and buttons are device state, read all at once; window events
    // queue up and the main loop takes one per pass.
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: pending_.push_back(WindowEvent::Close); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const bool down = e.type == SDL_KEYDOWN;
                if (down && e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT)) {
                    if (!e.key.repeat) toggleFullscreen();
                    break;
                }
                if (down) {
                    const WindowEvent sound = soundKeyEvent(e.key.keysym.scancode);
                    // Held volume keys repeat; mute does not.
                    if (sound != WindowEvent::None && (!e.key.repeat || sound != WindowEvent::MuteToggled)) {
                        pending_.push_back(sound);
                    }
                }
                Key key;
                if (!toKey(e.key.keysym.scancode, key)) break;
                input_.setKey(key, down);
                if (down && key == Key::Escape && !e.key.repeat) pending_.push_back(WindowEvent::EscapePressed);
                break;
            }
            case SDL_MOUSEMOTION: updateCursor(true); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:  // a page's tab put in the background, too
                        input_.releaseAll();
                        pending_.push_back(WindowEvent::Deactivated);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN: pending_.push_back(WindowEvent::Activated); break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED: pending_.push_back(WindowEvent::Exposed); break;
                    default: break;
                }
                break;
            default: gamepad_->handle(e); break;
        }
    }
    gamepad_->poll();
    updateCursor(false);
}

WindowEvent SdlVideo::nextEvent() {
    pumpEvents();
    if (pending_.empty()) return WindowEvent::None;
    const WindowEvent e = pending_.front();
    pending_.pop_front();
    return e;
}

void SdlVideo::waitForEvents() {
    SDL_WaitEventTimeout(nullptr, 100);
    // Pacing starts afresh once frames run again.
    sdl_->pacer.restart();
}
