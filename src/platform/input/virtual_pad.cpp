/*
 * Runs SDL's pad code without a window and feeds it pads made in software. Start a PadSubsystem
 * first, plug in a VirtualPad, set its controls, then call pump() so that an SdlGamepad sees them.
 */
#include "platform/input/virtual_pad.h"

#include <SDL.h>

#include "platform/input/sdl_gamepad.h"

PadSubsystem::PadSubsystem() : ok_(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}

PadSubsystem::~PadSubsystem() {
    // SDL counts the starts of a subsystem, so only a successful one is undone.
    if (ok_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool PadSubsystem::started(std::string& why) const {
    if (!ok_) why = SDL_GetError();
    return ok_;
}

void PadSubsystem::pump(SdlGamepad& pad) {
    SDL_Event e;
    SDL_PumpEvents();
    while (SDL_PollEvent(&e)) pad.handle(e);
    // The axes come last, so a pad chosen during the events above is read in the same pass.
    pad.poll();
}

VirtualPad::VirtualPad(Kind kind) {
    index_ = kind == Kind::GameController ? SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0)
                                          : SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 8, 1);
    // If attaching or opening fails, joystick_ stays null and the setters and destructor do
    // nothing.
    if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
}

VirtualPad::~VirtualPad() {
    if (!joystick_) return;
    // The id is taken while the joystick is still open; it finds the current index to detach.
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    // The index may have moved since other pads came and went.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
}

void VirtualPad::setAxis(int axis, int16_t value) {
    if (joystick_) SDL_JoystickSetVirtualAxis(joystick_, axis, value);
}

void VirtualPad::setButton(int button, bool down) {
    if (joystick_) SDL_JoystickSetVirtualButton(joystick_, button, down ? SDL_PRESSED : SDL_RELEASED);
}

std::string VirtualPad::mappingGuid() const {
    if (!joystick_) return "";
    char guid[64];
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joystick_), guid, sizeof guid);
    // Characters 4 to 7 hold a checksum of the name, which mapping files leave at 0.
    for (int i = 4; i < 8; ++i) guid[i] = '0';
    // For example, a GUID that starts with 0300a1b2 is returned starting with 03000000.
    return guid;
}
