#include "platform/audio/sdl_audio_tuning.h"

// A page mixes on its main thread, between the game's frames: more than a
// frame's worth, so a frame's work never starves the sound.
const int kAudioDeviceFrames = 1024;
// The page has no threads: a sound is converted when it is first played.
const std::launch kEffectConversionLaunch = std::launch::deferred;
