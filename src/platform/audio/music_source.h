#pragma once
#include <memory>
#include <string>

#include "platform/audio/audio.h"

// While an audio thread renders, the music's users lock it out around their
// changes with this; without one (offline) nothing is locked.
struct AudioLock {
    void (*lock)(void*) = nullptr;
    void (*unlock)(void*) = nullptr;
    void* context = nullptr;
};

class AudioLockGuard {
public:
    explicit AudioLockGuard(const AudioLock& l) : l_(l) {
        if (l_.lock) l_.lock(l_.context);
    }
    ~AudioLockGuard() {
        if (l_.unlock) l_.unlock(l_.context);
    }
    AudioLockGuard(const AudioLockGuard&) = delete;
    AudioLockGuard& operator=(const AudioLockGuard&) = delete;

private:
    const AudioLock& l_;
};

// What the device's music comes from: a MIDI synthesizer playing the tracks
// live, or the same tracks rendered ahead of time (rendered_music.h).
class MusicSource {
public:
    virtual ~MusicSource() = default;
    // A fresh player; null when none can be made.
    virtual std::unique_ptr<MidiPlayer> newPlayer() = 0;
    // Writes frames interleaved stereo frames into out (overwrites), full
    // scale 1.0. The caller holds the lock.
    virtual void render(float* out, int frames) = 0;
    // Level of the music, 0 to 1. The caller holds the lock.
    virtual void setVolume(float volume) = 0;
    // The SoundFont the tracks sound with, links followed; "" for none or
    // when the source does not say.
    virtual const std::string& soundFont() const = 0;
};

// The build's music for the sound card: the tracks rendered at build time,
// or, where the build has FluidSynth and path is Live, a soundFont is given
// ("" searches the standard places) or the data has no renderings,
// FluidSynth. lock is the audio thread's. Null when there is none.
std::unique_ptr<MusicSource> openMusicSource(const AudioLock& lock, const std::string& soundFont, MusicPath path);
