// Input-to-screen latency of the game on an X display: presses Up and Down
// alternately through XTEST at random phases of the frame and, for each,
// times how long until the player's ship is seen on the screen at its new
// place. The ship is found by its picture (jikiimage.bmp, 24-bit BMP, pure
// green transparent) in the 640 x 480 frame, which the game shows at the
// largest whole scale that fits, centred.
//
// usage: latency_probe PICTURE PRESSES SEED   (DISPLAY from the environment)
// Prints one latency in milliseconds a line; exits 1 when the ship is lost.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

enum { kFrameW = 640, kFrameH = 480, kStep = 5, kMaxPixels = 100 * 100 };

static Display* dpy;
static Window root;
static int scale = 1, originX = 0, originY = 0;

// The ship's opaque pixels: where they are in its picture, and the colour
// the screen shows for each (captured from the screen itself).
static int shipW, shipH, count;
static int px[kMaxPixels], py[kMaxPixels];
static uint32_t want[kMaxPixels];

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static void pause_ms(double ms) {
    struct timespec t = {(time_t)(ms / 1000), (long)((ms - (time_t)(ms / 1000) * 1000) * 1e6)};
    nanosleep(&t, NULL);
}

// The picture's colour as the game shows it: through 5-6-5 and back.
static uint32_t shown(int r, int g, int b) {
    r >>= 3, g >>= 2, b >>= 3;
    return (uint32_t)((r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2));
}

static int loadShip(const char* path) {
    FILE* f = fopen(path, "rb");
    if (!f) return 0;
    unsigned char h[54];
    if (fread(h, 1, 54, f) != 54 || h[0] != 'B' || h[1] != 'M' || h[28] != 24) return fclose(f), 0;
    const uint32_t offset = h[10] | h[11] << 8 | h[12] << 16 | (uint32_t)h[13] << 24;
    shipW = h[18] | h[19] << 8;
    shipH = h[22] | h[23] << 8;
    const int stride = (shipW * 3 + 3) & ~3;
    unsigned char* rows = malloc((size_t)stride * shipH);
    fseek(f, offset, SEEK_SET);
    const size_t got = fread(rows, 1, (size_t)stride * shipH, f);
    fclose(f);
    if (got != (size_t)stride * shipH) return free(rows), 0;
    count = 0;
    for (int y = 0; y < shipH; ++y) {
        const unsigned char* row = rows + (size_t)(shipH - 1 - y) * stride;  // bottom-up
        for (int x = 0; x < shipW && count < kMaxPixels; ++x) {
            const int b = row[3 * x], g = row[3 * x + 1], r = row[3 * x + 2];
            if (r == 0 && g == 255 && b == 0) continue;
            px[count] = x, py[count] = y, want[count] = shown(r, g, b);
            ++count;
        }
    }
    free(rows);
    return count > 0;
}

// A grab of frame pixels [x0, x0 + w) x [y0, y0 + h), read one screen pixel per frame pixel.
typedef struct {
    XImage* image;
    int x0, y0, w, h;
} Grab;

static int grab(Grab* g, int x0, int y0, int w, int h) {
    if (x0 < 0) w += x0, x0 = 0;
    if (y0 < 0) h += y0, y0 = 0;
    if (x0 + w > kFrameW) w = kFrameW - x0;
    if (y0 + h > kFrameH) h = kFrameH - y0;
    g->x0 = x0, g->y0 = y0, g->w = w, g->h = h;
    g->image = XGetImage(dpy, root, originX + x0 * scale, originY + y0 * scale, (unsigned)(w * scale),
                         (unsigned)(h * scale), AllPlanes, ZPixmap);
    return g->image != NULL;
}

static uint32_t at(const Grab* g, int x, int y) {
    if (x < g->x0 || y < g->y0 || x >= g->x0 + g->w || y >= g->y0 + g->h) return 0xFFFFFFFFu;
    return (uint32_t)XGetPixel(g->image, (x - g->x0) * scale, (y - g->y0) * scale) & 0xFFFFFFu;
}

static int near(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = (int)(a >> shift & 0xFF) - (int)(b >> shift & 0xFF);
        if (d > 8 || d < -8) return 0;
    }
    return 1;
}

// How many of the ship's pixels differ with it at (x, y); stops past limit.
static int misses(const Grab* g, int x, int y, int limit) {
    int n = 0;
    for (int i = 0; i < count && n <= limit; ++i) n += !near(at(g, x + px[i], y + py[i]), want[i]);
    return n;
}

// Where the ship is within a grab, or 0; *x, *y the best place.
static int find(const Grab* g, int* x, int* y) {
    const int limit = count / 5;  // shots and sparks may cross it
    int best = limit + 1;
    for (int cy = g->y0 - 30; cy < g->y0 + g->h; ++cy)
        for (int cx = g->x0 - 30; cx < g->x0 + g->w; ++cx) {
            const int n = misses(g, cx, cy, best - 1);
            if (n < best) best = n, *x = cx, *y = cy;
        }
    return best <= limit;
}

// Takes the screen's own colours of the ship at (x, y) as the ones to look for.
static void learn(int x, int y) {
    Grab g;
    if (!grab(&g, x, y, shipW, shipH)) return;
    for (int i = 0; i < count; ++i) {
        const uint32_t c = at(&g, x + px[i], y + py[i]);
        if (c != 0xFFFFFFFFu) want[i] = c;
    }
    XDestroyImage(g.image);
}

static void key(KeySym sym, int down) {
    XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, sym), down, CurrentTime);
    XFlush(dpy);
}

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: latency_probe PICTURE PRESSES SEED\n");
        return 2;
    }
    const int presses = atoi(argv[2]);
    srand((unsigned)atoi(argv[3]));
    if (!loadShip(argv[1])) return fprintf(stderr, "latency_probe: cannot read %s\n", argv[1]), 2;
    dpy = XOpenDisplay(NULL);
    if (!dpy) return fprintf(stderr, "latency_probe: no display\n"), 2;
    int major, minor, event, error;
    if (!XTestQueryExtension(dpy, &event, &error, &major, &minor))
        return fprintf(stderr, "latency_probe: no XTEST\n"), 2;
    root = DefaultRootWindow(dpy);
    const int sw = DisplayWidth(dpy, DefaultScreen(dpy)), sh = DisplayHeight(dpy, DefaultScreen(dpy));
    scale = sw / kFrameW < sh / kFrameH ? sw / kFrameW : sh / kFrameH;
    if (scale < 1) scale = 1;
    originX = (sw - kFrameW * scale) / 2, originY = (sh - kFrameH * scale) / 2;

    // Into the middle of the screen, away from the edges that stop it.
    key(XK_Down, 1), key(XK_Right, 1);
    pause_ms(700);
    key(XK_Down, 0), key(XK_Right, 0);
    pause_ms(300);

    Grab g;
    int x = 0, y = 0;
    if (!grab(&g, 0, 0, kFrameW, kFrameH)) return 1;
    const int found = find(&g, &x, &y);
    XDestroyImage(g.image);
    if (!found) return fprintf(stderr, "latency_probe: the ship is not on the screen\n"), 1;
    learn(x, y);

    for (int i = 0; i < presses; ++i) {
        // A wait of a few frames plus a random phase within one.
        pause_ms(150 + (rand() % 1000) * 100.0 / 1000.0 + (rand() % 1000) * (1000.0 / 60) / 1000.0);
        const int dy = i % 2 == 0 ? -kStep : kStep;
        const KeySym sym = dy < 0 ? XK_Up : XK_Down;
        const double pressed = now();
        key(sym, 1);
        double seen = -1;
        int nx = x, ny = y;
        while (now() - pressed < 500) {
            if (!grab(&g, x - 4, y - 3 * kStep - 2, shipW + 8, shipH + 6 * kStep + 4)) break;
            // Moved when it fits one to three steps on far better than where it was.
            const int limit = count / 5, here = misses(&g, x, y, count);
            for (int s = 1; s <= 3 && seen < 0; ++s) {
                const int there = misses(&g, x, y + s * dy, limit);
                if (there <= limit && 2 * there < here) seen = now(), ny = y + s * dy;
            }
            XDestroyImage(g.image);
            if (seen >= 0) break;
            pause_ms(0.2);
        }
        key(sym, 0);
        if (seen < 0) return fprintf(stderr, "latency_probe: the ship did not move after press %d\n", i + 1), 1;
        printf("%.2f\n", seen - pressed);
        fflush(stdout);
        // Where it came to rest once the key was up.
        pause_ms(80);
        if (!grab(&g, nx - 40, ny - 40, shipW + 80, shipH + 80)) return 1;
        const int again = find(&g, &x, &y);
        XDestroyImage(g.image);
        if (!again) return fprintf(stderr, "latency_probe: lost the ship after press %d\n", i + 1), 1;
        learn(x, y);
    }
    XCloseDisplay(dpy);
    return 0;
}
