#pragma once

// While one lives, the sound libraries' own error lines are not printed. Where
// there is no sound card, opening the device makes ALSA print eight lines to
// standard error before SDL's answer; the game says it in one line of its own.
class QuietSoundLibraries {
public:
    QuietSoundLibraries();
    ~QuietSoundLibraries();
    QuietSoundLibraries(const QuietSoundLibraries&) = delete;
    QuietSoundLibraries& operator=(const QuietSoundLibraries&) = delete;

private:
    void* alsa_ = nullptr;
};
