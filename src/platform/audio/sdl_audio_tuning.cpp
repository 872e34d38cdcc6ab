#include "platform/audio/sdl_audio_tuning.h"

// About 12 ms: a shot is heard with the frame that fires it.
const int kAudioDeviceFrames = 512;
const std::launch kEffectConversionLaunch = std::launch::async | std::launch::deferred;
