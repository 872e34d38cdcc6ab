#pragma once
#include <future>

// How the sound device is driven where platforms differ (one file for each:
// sdl_audio_tuning.cpp for the desktop, _web.cpp for the page).

// Sample frames the device asks for at a time.
extern const int kAudioDeviceFrames;
// How an effect's samples are converted for the mixer: on a thread of its
// own where there are threads, else when the sound is first played.
extern const std::launch kEffectConversionLaunch;
