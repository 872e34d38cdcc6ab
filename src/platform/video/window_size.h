#pragma once
#include "platform/video/pixel_rect.h"
#include "platform/video/scaler.h"

// Where the game's window goes on the desktop (the picture inside it is
// placed by fitFrame, scaler.h).

// The frame the window manager puts around a window, in pixels.
struct WindowBorders {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

// The largest window scale a player may ask for.
constexpr int kMaxWindowScale = 16;

// The window's inside when it is not full screen, centred in the usable part
// of the desktop, frame included. scale > 0 asks for that multiple of 640 x
// 480, and gets it when it fits. scale 0 takes the largest the scale mode
// allows: Integer the largest whole multiple, Fit the largest 4:3 size,
// Auto the whole multiple where it fills 75 % of the room's height, else the
// 4:3 size. A desktop too small even for 640 x 480 gets the largest 4:3 size
// that fits.
PixelRect windowedPlacement(const PixelRect& usable, const WindowBorders& borders, int scale = 0,
                            ScaleMode mode = ScaleMode::Integer);

// The largest whole multiple of 640 x 480 whose window, frame included, fits
// the usable desktop; 0 when not even 640 x 480 does.
int largestWindowScale(const PixelRect& usable, const WindowBorders& borders);

// Whether the window's inside r lies wholly within the usable desktop and is
// at least 640 x 480 / 4 (a remembered place may be from another screen).
bool fitsInside(const PixelRect& r, const PixelRect& usable);
