// ALSA prints its errors through a handler of its own: one that says nothing
// takes its place meanwhile. The library is reached at run time, as SDL
// reaches it, so the game needs no ALSA headers and runs where ALSA is not.
#include <dlfcn.h>

#include "platform/audio/sound_library_log.h"

namespace {

// ALSA's snd_lib_error_handler_t, and snd_lib_error_set_handler, whose null
// handler puts its own back.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* format, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);

void sayNothing(const char*, int, const char*, int, const char*, ...) {}

AlsaSetErrorHandler setHandlerOf(void* alsa) {
    return alsa ? reinterpret_cast<AlsaSetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler")) : nullptr;
}

}  // namespace

QuietSoundLibraries::QuietSoundLibraries() : alsa_(dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
    if (AlsaSetErrorHandler set = setHandlerOf(alsa_)) set(sayNothing);
}

QuietSoundLibraries::~QuietSoundLibraries() {
    if (AlsaSetErrorHandler set = setHandlerOf(alsa_)) set(nullptr);
    if (alsa_) dlclose(alsa_);
}
