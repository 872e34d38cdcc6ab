// Loaded into the game with LD_PRELOAD by bench/stage_start_runs.sh --widen:
// after a FluidSynth player is stopped or deleted, the next release of the
// audio device's lock is followed by 50 ms of sleep, so the audio callback
// runs between that step and the game's next one under the lock. A player
// left stopped there shows at once.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdatomic.h>
#include <time.h>

static atomic_int justStopped;

int fluid_player_stop(void* player) {
    static int (*real)(void*);
    if (!real) real = (int (*)(void*))dlsym(RTLD_NEXT, "fluid_player_stop");
    atomic_store(&justStopped, 1);
    return real(player);
}

void delete_fluid_player(void* player) {
    static void (*real)(void*);
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "delete_fluid_player");
    atomic_store(&justStopped, 1);
    real(player);
}

void SDL_UnlockAudioDevice(unsigned device) {
    static void (*real)(unsigned);
    if (!real) real = (void (*)(unsigned))dlsym(RTLD_NEXT, "SDL_UnlockAudioDevice");
    real(device);
    if (atomic_exchange(&justStopped, 0)) {
        const struct timespec pause = {0, 50 * 1000 * 1000};
        nanosleep(&pause, 0);
    }
}
