#pragma once
#include <optional>
#include <string>
#include <vector>

// One MIDI track at a time.
class Music {
public:
    int PlayMusic(const std::string& file);
    void StopMusic();
    int ShutdownMusic();
};

// The seven stage tracks, drawn at random without repetition between refills.
class Playlist {
public:
    void RefillPlaylist();
    // Draws and removes one entry; none when the playlist is empty.
    std::optional<std::string> PickTrack();
    const std::vector<std::string>& entries() const { return entries_; }

private:
    std::vector<std::string> entries_;
};
