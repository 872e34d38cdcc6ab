#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/music_source.h"

// The MIDI tracks rendered ahead of time, for builds without a synthesizer:
// each track is one Ogg Vorbis file at kAudioRate, stereo, holding one pass of
// the track followed by the notes that ring on past its end (its tail). A
// player handed a MIDI file plays the rendering of those very bytes; on every
// repeat the tail sounds over the next pass's start, as a synthesizer's notes
// ring over the seam, and after the last pass the tail rings out.

// The Vorbis comment that gives the length of one pass, in frames.
constexpr const char* kPassFramesTag = "ORQ_PASS_FRAMES";
// Where the renderings sit in the data folder.
constexpr const char* kRenderedMusicFolder = "music";

// The file name of the rendering of this MIDI file: a hash of its bytes, so
// a changed track is never played from a stale rendering.
std::string renderedTrackName(const uint8_t* midi, size_t size);

// Whether folder holds any rendering: a build that found no SoundFont makes none.
bool holdsRenderings(const std::string& folder);

// The length of one pass of a rendering (in frames); nothing when it is not
// a rendering the player can play.
std::optional<int64_t> renderedPassFrames(const std::vector<uint8_t>& ogg);

class RenderedMusic : public MusicSource {
public:
    // Reads the renderings from folder as players ask for them. With
    // awaitMissing a rendering not there yet is taken as on its way (the
    // browser fetches them while the title plays): its player starts
    // sounding when the file appears.
    RenderedMusic(std::string folder, const AudioLock& lock, bool awaitMissing = false);
    ~RenderedMusic() override;
    RenderedMusic(const RenderedMusic&) = delete;
    RenderedMusic& operator=(const RenderedMusic&) = delete;

    // A player whose load() refuses a track without a sound rendering (and
    // says so once on standard error).
    std::unique_ptr<MidiPlayer> newPlayer() override;
    void render(float* out, int frames) override;
    void setVolume(float volume) override { volume_ = volume; }
    // The renderings carry each track's level on the SoundFont they were
    // made with already: the players take no level of their own.
    const std::string& soundFont() const override { return noSoundFont_; }

    struct Track;
    class Player;

private:
    std::string folder_;
    std::string noSoundFont_;
    AudioLock lock_;
    bool awaitMissing_;
    float volume_ = 1;
    std::vector<Player*> players_;  // every live player, guarded by lock_
};
