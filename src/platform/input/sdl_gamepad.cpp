/*
 * Keeps at most one pad open and passes its state to the LatchedInput it was given. handle()
 * forwards button changes as they arrive and has choose() rescan on hotplug; poll() samples the
 * stick, d-pad or hat and stores them as two axes, so axis events are not used. choose() and
 * close() change device_ and tell the input whether a pad is attached. The input must outlive this
 * object, since the destructor still reports the detachment.
 */
#include "platform/input/sdl_gamepad.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/files/data_file.h"
#include "platform/files/path_text.h"
#include "platform/input/pad_reading.h"
#include "platform/system/printable.h"

// With a controller, joystick is borrowed from it and must not be closed separately.
struct SdlGamepad::Device {
    SDL_GameController* controller = nullptr;  // set for a game controller
    SDL_Joystick* joystick = nullptr;          // always set; owned only without controller
    SDL_JoystickID id = -1;
};

namespace {
// The community's gamecontrollerdb.txt of every known pad is under 1 MiB.
constexpr size_t kMaxMappingsBytes = size_t{4} << 20;
}  // namespace

SdlGamepad::SdlGamepad(LatchedInput& input) : input_(input) { choose(); }

SdlGamepad::~SdlGamepad() { close(); }

bool SdlGamepad::attached() const { return device_ != nullptr; }
bool SdlGamepad::isController() const { return device_ && device_->controller; }

std::string SdlGamepad::name() const {
    if (!device_) return "";
    const char* n =
        device_->controller ? SDL_GameControllerName(device_->controller) : SDL_JoystickName(device_->joystick);
    return n ? n : "a pad without a name";
}

void SdlGamepad::loadMappings(const std::string& file) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link is not taken for a missing file and
    // goes on to the read below.
    if (file.empty() || !std::filesystem::exists(std::filesystem::symlink_status(pathFromText(file), ec))) return;
    // Read by our own rules (a regular file of sensible size, never a
    // blocking open) before SDL sees it.
    std::vector<uint8_t> bytes;
    std::string why;
    if (!readDataFile(file, bytes, why, kMaxMappingsBytes)) {
        std::fprintf(stderr, "orq: cannot read the pad mappings in %s (%s)\n", printable(file).c_str(), why.c_str());
        return;
    }
    // SDL reads from bytes without copying, so the vector must live until the mappings are added.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL close rw itself, also on failure.
    if (!rw || SDL_GameControllerAddMappingsFromRW(rw, 1) < 0) {
        std::fprintf(stderr, "orq: cannot read the pad mappings in %s: %s\n", printable(file).c_str(), SDL_GetError());
    }
}

void SdlGamepad::close() {
    if (!device_) return;
    if (device_->controller) {
        SDL_GameControllerClose(device_->controller);
    } else {
        SDL_JoystickClose(device_->joystick);
    }
    device_.reset();
    // Clears held buttons and centres the axes, so nothing stays pressed after an unplug.
    input_.setJoystickAttached(false);
}

void SdlGamepad::choose() {
    // A pad still attached is kept, so plugging in a second one does not switch pads; a lost one
    // is closed first, which frees the place for the scan.
    if (device_ && !SDL_JoystickGetAttached(device_->joystick)) close();
    if (device_) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        auto d = std::make_unique<Device>();
        if (SDL_IsGameController(i)) {
            d->controller = SDL_GameControllerOpen(i);
            if (d->controller) d->joystick = SDL_GameControllerGetJoystick(d->controller);
        } else {
            d->joystick = SDL_JoystickOpen(i);
        }
        // A device that fails to open is passed over and the next index is tried.
        if (!d->joystick) continue;
        // Device indexes shift as pads come and go; button events carry the instance id, so that
        // is what handle() compares.
        d->id = SDL_JoystickInstanceID(d->joystick);
        device_ = std::move(d);
        break;
    }
    input_.setJoystickAttached(device_ != nullptr);
}

void SdlGamepad::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED:
            // Also the mapping of the pad in use may have come with it.
            choose();
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (isController() && e.cbutton.which == device_->id) {
                const int index = controllerButtonIndex(e.cbutton.button);
                if (index >= 0) input_.setButton(index, e.type == SDL_CONTROLLERBUTTONDOWN);
            }
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            // SDL also sends joystick button events for a game controller; without the controller
            // check a press could arrive twice, under two numberings.
            if (device_ && !device_->controller && e.jbutton.which == device_->id) {
                const int index = joystickButtonIndex(e.jbutton.button, pauseButton_);
                if (index >= 0) input_.setButton(index, e.type == SDL_JOYBUTTONDOWN);
            }
            break;
        default: break;
    }
}

void SdlGamepad::poll() {
    if (!device_) return;
    uint32_t x = 32767, y = 32767;
    if (SDL_GameController* c = device_->controller) {
        const auto pressed = [c](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(c, b) != 0; };
        ControllerReading pad;
        pad.stickX = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
        pad.stickY = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY);
        pad.dpadUp = pressed(SDL_CONTROLLER_BUTTON_DPAD_UP);
        pad.dpadDown = pressed(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        pad.dpadLeft = pressed(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        pad.dpadRight = pressed(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        controllerAxes(pad, threshold_, x, y);
    } else {
        SDL_Joystick* j = device_->joystick;
        JoystickReading stick;
        // A missing axis reads 0, which joystickAxes turns into 32768, the middle.
        stick.axis0 = SDL_JoystickNumAxes(j) > 0 ? SDL_JoystickGetAxis(j, 0) : 0;
        stick.axis1 = SDL_JoystickNumAxes(j) > 1 ? SDL_JoystickGetAxis(j, 1) : 0;
        if (SDL_JoystickNumHats(j) > 0) {
            const Uint8 hat = SDL_JoystickGetHat(j, 0);
            stick.hatUp = hat & SDL_HAT_UP;
            stick.hatDown = hat & SDL_HAT_DOWN;
            stick.hatLeft = hat & SDL_HAT_LEFT;
            stick.hatRight = hat & SDL_HAT_RIGHT;
        }
        joystickAxes(stick, x, y);
    }
    input_.setAxes(x, y);
}
