// The browser's sound prints nothing of its own.
#include "platform/audio/sound_library_log.h"

QuietSoundLibraries::QuietSoundLibraries() = default;
QuietSoundLibraries::~QuietSoundLibraries() = default;
