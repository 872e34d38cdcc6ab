// The floor for a window game on X: a bare program that does nothing but
// scale a 640 x 480 frame 2x into an MIT-SHM image and put it on the
// screen at 60 Hz, as the game's surface path does. Whatever the game
// costs beyond this program is its own work.
//
// usage: shm_floor [SCALE]   (DISPLAY from the environment; runs until killed)
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

enum { kFrameW = 640, kFrameH = 480 };

int main(int argc, char** argv) {
    const int scale = argc > 1 ? atoi(argv[1]) : 2;
    if (scale < 1 || scale > 4) return 2;
    Display* dpy = XOpenDisplay(NULL);
    if (!dpy || !XShmQueryExtension(dpy)) {
        fprintf(stderr, "shm_floor: no display with MIT-SHM\n");
        return 1;
    }
    const int w = kFrameW * scale, h = kFrameH * scale, screen = DefaultScreen(dpy);
    Window win = XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 0, 0, w, h, 0, 0, 0);
    XStoreName(dpy, win, "shm_floor");
    XMapWindow(dpy, win);
    GC gc = XCreateGC(dpy, win, 0, NULL);
    XShmSegmentInfo info;
    XImage* image =
        XShmCreateImage(dpy, DefaultVisual(dpy, screen), DefaultDepth(dpy, screen), ZPixmap, NULL, &info, w, h);
    info.shmid = shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * h, IPC_CREAT | 0600);
    info.shmaddr = image->data = shmat(info.shmid, NULL, 0);
    info.readOnly = False;
    XShmAttach(dpy, &info);
    XSync(dpy, False);
    shmctl(info.shmid, IPC_RMID, NULL);

    static uint32_t frame[kFrameW * kFrameH];
    struct timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (unsigned tick = 0;; ++tick) {
        // A frame that changes, so nothing downstream can skip it.
        frame[(tick * 7919u) % (kFrameW * kFrameH)] = tick;
        for (int y = 0; y < kFrameH; ++y) {
            uint32_t* row = (uint32_t*)(image->data + (size_t)y * scale * image->bytes_per_line);
            const uint32_t* src = frame + y * kFrameW;
            for (int x = 0; x < kFrameW; ++x)
                for (int k = 0; k < scale; ++k) row[x * scale + k] = src[x];
            for (int k = 1; k < scale; ++k) memcpy((char*)row + (size_t)k * image->bytes_per_line, row, (size_t)w * 4);
        }
        XShmPutImage(dpy, win, gc, image, 0, 0, 0, 0, w, h, False);
        XSync(dpy, False);
        next.tv_nsec += 16666667;
        if (next.tv_nsec >= 1000000000) next.tv_nsec -= 1000000000, ++next.tv_sec;
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, NULL);
    }
}
