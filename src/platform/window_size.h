#pragma once

// Where the game's window goes on the desktop (the picture inside it is
// placed by fitFrame, scaler.h).

struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const PixelRect&) const = default;
};

// The frame the window manager puts around a window, in pixels.
struct WindowBorders {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

// The largest window scale a player may ask for.
constexpr int kMaxWindowScale = 16;

// The window's inside when it is not full screen: the largest whole multiple
// of 640 x 480 whose window, frame included, fits the usable part of the
// desktop, centred there. scale > 0 asks for that multiple, and gets it when
// it fits. A desktop too small even for 640 x 480 gets the largest 4:3 size
// that fits.
PixelRect windowedPlacement(const PixelRect& usable, const WindowBorders& borders, int scale = 0);
