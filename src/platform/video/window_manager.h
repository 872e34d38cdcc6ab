#pragma once

struct SDL_Window;

// Whether a window manager looks after the window's display. False only on an
// X display where none runs (a bare X server, such as Xvfb): there nothing
// carries out a full-screen request, and nothing moves or frames a window.
bool windowManagerRuns(SDL_Window* window);

// In the browser only the page can go full screen, and only while the
// player's key press or click is fresh: there the request is handed to the
// page and true is returned. False where the window goes full screen itself.
bool handFullscreenToPage(bool on);
// Where the page goes full screen: 1 or 0, as last asked for or as the
// browser changed it since. -1 where the window goes full screen itself.
int pageFullscreen();
