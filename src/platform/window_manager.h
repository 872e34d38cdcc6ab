#pragma once

struct SDL_Window;

// Whether a window manager looks after the window's display. False only on an
// X display where none runs (a bare X server, such as Xvfb): there nothing
// carries out a full-screen request, and nothing moves or frames a window.
bool windowManagerRuns(SDL_Window* window);
