/*
 * Runs the game's window through SDL: shows the back buffer, and turns SDL's events into key,
 * button and axis state for the LatchedInput and into queued WindowEvents. open builds the window
 * and its presenter and hands them over in one Sdl, which the destructor takes down in reverse.
 * From then on nextEvent drains SDL's queue and gives out one window event, present paces and
 * shows frames, and waitForEvents bridges the time when no frames run. Controllers may come and go
 * meanwhile; updateController keeps the open one, its id and the input's attached flag in step.
 */
#include "platform/sdl_video.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/frame_pacer.h"
#include "platform/frame_report.h"
#include "platform/presenter.h"

namespace {

// Vertical sync helps only when it ticks in step with 60 frames a second.
bool refreshSuitsVsync(int hz) {
    if (hz <= 0) return false;
    const double multiple = std::round(hz / 60.0);
    // Within one percent of a multiple of 60. 119 passes as 120: it is 1 off and 1.2 is allowed.
    // 59 is also 1 off, but only 0.6 is allowed, so it fails; 144 is measured against 120 and
    // fails.
    return multiple >= 1 && std::abs(hz - multiple * 60.0) <= 0.01 * multiple * 60.0;
}

// Stick and d-pad to the classic 0..65535 axis.
uint32_t axisValue(Sint16 stick, bool low, bool high) {
    // The d-pad overrides the stick, and low wins if both are pressed. Otherwise -32768 becomes 0,
    // the centre 32768, and 32767 becomes 65535.
    if (low) return 0;
    if (high) return 65535;
    return static_cast<uint32_t>(stick + 32768);
}
}  // namespace

struct SdlVideo::Sdl {
    SDL_Window* window = nullptr;
    std::unique_ptr<Presenter> presenter;
    SDL_GameController* controller = nullptr;
    // SDL's instance id, the number button events carry, unlike the index a controller is opened
    // by; -1 while none is open.
    SDL_JoystickID controllerId = -1;
    bool fullscreen = true;
    FramePacer pacer;
    FrameReport report;
};

std::unique_ptr<SdlVideo> SdlVideo::open(LatchedInput& input) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "orq: cannot start the display: %s\n", SDL_GetError());
        return nullptr;
    }
    auto sdl = std::make_unique<Sdl>();
    // Created at the desktop's own size, so it covers the desktop even where
    // no window manager carries out the full-screen request.
    SDL_Rect desktop{0, 0, 1280, 960};
    // If this fails, the 1280 x 960 above stands.
    SDL_GetDisplayBounds(0, &desktop);
    sdl->window = SDL_CreateWindow("ORQ", desktop.x, desktop.y, desktop.w, desktop.h, SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (!sdl->window) {
        std::fprintf(stderr, "orq: cannot open the window: %s\n", SDL_GetError());
        // No SdlVideo exists yet whose destructor would clean up, so each failure from here on
        // undoes what has been started.
        SDL_Quit();
        return nullptr;
    }
    SDL_DisplayMode mode{};
    const bool vsync = SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(sdl->window), &mode) == 0 &&
                       refreshSuitsVsync(mode.refresh_rate);
    sdl->presenter = openPresenter(sdl->window, vsync);
    if (!sdl->presenter) {
        std::fprintf(stderr, "orq: cannot draw into the window: %s\n", SDL_GetError());
        SDL_DestroyWindow(sdl->window);
        SDL_Quit();
        return nullptr;
    }
    sdl->report.setPath(sdl->presenter->name());
    SDL_ShowCursor(SDL_DISABLE);
    return std::unique_ptr<SdlVideo>(new SdlVideo(std::move(sdl), input));
}

SdlVideo::SdlVideo(std::unique_ptr<Sdl> sdl, LatchedInput& input)
    : sdl_(std::move(sdl)), back_(640, 480), input_(input) {
    // Takes up a controller that is already plugged in, and tells the input if there is none.
    updateController();
}

SdlVideo::~SdlVideo() {
    if (sdl_->controller) SDL_GameControllerClose(sdl_->controller);
    // The presenter draws into the window, so it must go before the window does.
    sdl_->presenter.reset();
    SDL_DestroyWindow(sdl_->window);
    SDL_Quit();
}

void SdlVideo::setIcon(const Surface& picture) {
    // The icon is square with the picture centred in it: 32 x 20 gives side 32, left 0 and top 6.
    // What is not written stays fully transparent.
    const int side = std::max(picture.width(), picture.height());
    if (side == 0) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    SDL_FillRect(icon, nullptr, 0);
    const int left = (side - picture.width()) / 2;
    const int top = (side - picture.height()) / 2;
    for (int y = 0; y < picture.height(); ++y) {
        // pitch counts bytes and may be more than side * 4, so the row is found in bytes before
        // the cast to pixels.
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
    // SDL has made its own copy for the window by now.
    SDL_FreeSurface(icon);
}

void SdlVideo::present() {
    // At a speed_ of 3 two calls return at once and the third shows its frame; at 1 each call
    // shows. Skipped calls do not wait either, so they take no frame time.
    if (++unshown_ < speed_) return;
    unshown_ = 0;
    sdl_->presenter->draw(back_);
    // Waiting after the drawing and before show() keeps the time spent drawing from shifting the
    // moment the frame appears.
    sdl_->pacer.wait();
    sdl_->presenter->show();
    sdl_->report.framePresented();
}

void SdlVideo::toggleFullscreen() {
    sdl_->fullscreen = !sdl_->fullscreen;
    if (sdl_->fullscreen) {
        // Cover the desktop first: without a window manager the full-screen
        // request alone does not resize the window.
        SDL_Rect desktop;
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(sdl_->window), &desktop) == 0) {
            SDL_SetWindowPosition(sdl_->window, desktop.x, desktop.y);
            SDL_SetWindowSize(sdl_->window, desktop.w, desktop.h);
        }
        SDL_SetWindowFullscreen(sdl_->window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // Full screen ends first, so that the size applies to the plain window; centring comes
        // last because it depends on that size.
        SDL_SetWindowFullscreen(sdl_->window, 0);
        SDL_SetWindowSize(sdl_->window, 1280, 960);
        SDL_SetWindowPosition(sdl_->window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    SDL_ShowCursor(SDL_DISABLE);
}

void SdlVideo::updateController() {
    // Works from the devices as they are now, not from an event's device number, so it may be
    // called at any time. While the open controller stays attached, others are ignored.
    if (sdl_->controller && !SDL_GameControllerGetAttached(sdl_->controller)) {
        SDL_GameControllerClose(sdl_->controller);
        sdl_->controller = nullptr;
        sdl_->controllerId = -1;
    }
    if (!sdl_->controller) {
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (!SDL_IsGameController(i)) continue;
            // One that fails to open is passed over for the next.
            if ((sdl_->controller = SDL_GameControllerOpen(i))) {
                sdl_->controllerId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(sdl_->controller));
                break;
            }
        }
    }
    input_.setJoystickAttached(sdl_->controller != nullptr);
}

namespace {
bool toKey(SDL_Scancode code, Key& key) {
    switch (code) {
#define ORQ_KEY_CASE(name, text, scancode) \
    case SDL_SCANCODE_##scancode: key = Key::name; return true;
        // Makes one case for each key in the ORQ_KEYS table. The cases below let further physical
        // keys share a Key; a scancode the table already has cannot be added there, since
        // duplicate cases do not compile.
        ORQ_KEYS(ORQ_KEY_CASE)
#undef ORQ_KEY_CASE
        case SDL_SCANCODE_KP_ENTER: key = Key::Return; return true;
        case SDL_SCANCODE_RSHIFT: key = Key::Shift; return true;
        case SDL_SCANCODE_RCTRL: key = Key::Ctrl; return true;
        default: return false;
    }
}

int toButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return 0;
        case SDL_CONTROLLER_BUTTON_B: return 1;
        case SDL_CONTROLLER_BUTTON_X: return 2;
        case SDL_CONTROLLER_BUTTON_Y: return 3;
        // pumpEvents drops buttons that give -1.
        default: return -1;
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
                // Alt+Return is used up here, so the game does not see Return go down. Repeats are
                // ignored, or holding the keys would flip the window back and forth.
                if (down && e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT)) {
                    if (!e.key.repeat) toggleFullscreen();
                    break;
                }
                Key key;
                if (!toKey(e.key.keysym.scancode, key)) break;
                input_.setKey(key, down);
                // Holding Escape repeats the key-down; only the first one queues an event.
                if (down && key == Key::Escape && !e.key.repeat) pending_.push_back(WindowEvent::EscapePressed);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED: updateController(); break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (e.cbutton.which == sdl_->controllerId && toButton(e.cbutton.button) >= 0) {
                    input_.setButton(toButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
                }
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        // A key let go while another window has the focus sends no key-up here and
                        // would otherwise stay down.
                        input_.releaseAll();
                        pending_.push_back(WindowEvent::Deactivated);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED: pending_.push_back(WindowEvent::Activated); break;
                    default: break;
                }
                break;
            default: break;
        }
    }
    // Axes are polled once the queue is empty instead of followed by events, which lets stick and
    // d-pad merge into one value per axis.
    if (SDL_GameController* c = sdl_->controller) {
        const auto pressed = [c](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(c, b) != 0; };
        input_.setAxes(axisValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX),
                                 pressed(SDL_CONTROLLER_BUTTON_DPAD_LEFT), pressed(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)),
                       axisValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY),
                                 pressed(SDL_CONTROLLER_BUTTON_DPAD_UP), pressed(SDL_CONTROLLER_BUTTON_DPAD_DOWN)));
    }
}

WindowEvent SdlVideo::nextEvent() {
    // Pumps even while events are still pending, so key state stays current although window events
    // leave one per call, oldest first.
    pumpEvents();
    if (pending_.empty()) return WindowEvent::None;
    const WindowEvent e = pending_.front();
    pending_.pop_front();
    return e;
}

void SdlVideo::waitForEvents() {
    // The null pointer leaves the event in SDL's queue for the next pumpEvents. Without one the
    // wait ends after 100 milliseconds.
    SDL_WaitEventTimeout(nullptr, 100);
    // Pacing starts afresh once frames run again.
    sdl_->pacer.restart();
}
