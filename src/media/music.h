#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AudioDevice;
class MidiPlayer;

// One MIDI track at a time, each played by a fresh player on the device's
// synthesizer and repeated 200 times. Without music there is no player and
// no track; after a failed load the player is left without a track.
class Music {
public:
    // PlayMusic's results besides 0.
    static constexpr int kNoSynth = -1;     // says "エラーです" ("It is an error.")
    static constexpr int kNoPlayer = -2;    // says "エラー？" ("An error?")
    static constexpr int kCannotLoad = -3;  // says "エラー？"

    Music();
    ~Music();
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    // The device whose synthesizer plays the tracks; none means no music.
    void setDevice(AudioDevice* device);

    int PlayMusic(const std::string& file);
    void StopMusic();
    int ShutdownMusic();

    bool hasPlayer() const { return player_ != nullptr; }
    bool hasTrack() const { return trackLoaded_; }
    // The file of the track playing, "" for none.
    const std::string& track() const { return track_; }

    // The next track loads as usual but waits, silent, for releaseHeldTrack():
    // one that another replaces before then is never heard.
    void holdNextTrack() { holdNext_ = true; }
    bool holdingTrack() const { return held_; }
    void releaseHeldTrack();

private:
    AudioDevice* device_ = nullptr;
    std::unique_ptr<MidiPlayer> player_;
    bool trackLoaded_ = false;
    std::string track_;
    bool holdNext_ = false;
    bool held_ = false;
};

// The stage tracks (the manifest's playlist), drawn at random without repetition between refills.
class Playlist {
public:
    void RefillPlaylist();
    // Draws and removes one entry; none when the playlist is empty.
    std::optional<std::string> PickTrack();
    const std::vector<std::string>& entries() const { return entries_; }

private:
    std::vector<std::string> entries_;
};
