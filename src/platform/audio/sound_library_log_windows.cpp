// Windows' sound libraries print nothing of their own.
#include "platform/audio/sound_library_log.h"

QuietSoundLibraries::QuietSoundLibraries() = default;
QuietSoundLibraries::~QuietSoundLibraries() = default;
