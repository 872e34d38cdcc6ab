#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/music_source.h"
#include "platform/files/sha256.h"

// The MIDI tracks rendered ahead of time, for builds without a synthesizer:
// each track is one Ogg file (Vorbis, or Opus for the page: rendering_stream.h),
// stereo, holding one pass of the track followed by the notes that ring on
// past its end (its tail). A file at a rate other than kAudioRate (the page's
// Opus, at 48 kHz) is converted as it plays, on the same grid of frames for
// the pass and the tail. A player handed a MIDI file plays the rendering of those very bytes; on every
// repeat the tail sounds over the next pass's start, as a synthesizer's notes
// ring over the seam, and after the last pass the tail rings out.

// The file's comment that gives the length of one pass, in frames at
// kAudioRate whatever the file's own rate.
constexpr const char* kPassFramesTag = "ORQ_PASS_FRAMES";
// Where the renderings sit in the data folder.
constexpr const char* kRenderedMusicFolder = "music";

// The build's record of every rendering it made, in the folder beside them:
// one line a rendering, "NAME SIZE SHA256". A rendering that is not as
// recorded never reaches the decoder.
constexpr const char* kRenderingIndexName = "renderings.txt";
// Far above the number of tracks the game has (13): a record of more is no
// build's.
constexpr size_t kMaxRenderings = 256;
// Far above any rendering the build makes (3 MB); larger files are refused
// unread.
constexpr size_t kMaxRenderingBytes = size_t{32} << 20;

struct RenderingRecord {
    uint64_t size = 0;
    Sha256 digest{};
};
using RenderingIndex = std::map<std::string, RenderingRecord>;

// The index's line for a rendering of these bytes.
std::string renderingIndexLine(const std::string& name, const std::vector<uint8_t>& bytes);
// Reads an index; false with why at the first line that is not a record.
bool parseRenderingIndex(std::string_view text, RenderingIndex& index, std::string& why);
// Whether bytes are the rendering name as the index records it; why says
// what is wrong when not.
bool matchesIndex(const RenderingIndex& index, const std::string& name, const std::vector<uint8_t>& bytes,
                  std::string& why);

// The file name of the rendering of this MIDI file: a hash of its bytes, so
// a changed track is never played from a stale rendering.
std::string renderedTrackName(const uint8_t* midi, size_t size);

// Whether folder holds any rendering: a build that found no SoundFont makes none.
bool holdsRenderings(const std::string& folder);

// The length of one pass of a rendering (in frames); nothing when it is not
// a rendering the player can play.
std::optional<int64_t> renderedPassFrames(const std::vector<uint8_t>& ogg);

// Where the build can play a track live: the source its tracks are then
// played by, made when the first rendering is refused.
using LiveMusic = std::function<std::unique_ptr<MusicSource>()>;

class RenderedMusic : public MusicSource {
public:
    // Reads the renderings from folder as players ask for them, each checked
    // against the folder's index first; the index is read, and each
    // rendering it names that is missing, of another size or too large is
    // said (one line each), at once. With awaitMissing a rendering not there
    // yet is taken as on its way (the browser fetches them while the title
    // plays): its player starts sounding when the file appears. A track
    // whose rendering is refused is played by live where it is given, else
    // it is silent.
    RenderedMusic(std::string folder, const AudioLock& lock, bool awaitMissing = false, LiveMusic live = {});
    ~RenderedMusic() override;
    RenderedMusic(const RenderedMusic&) = delete;
    RenderedMusic& operator=(const RenderedMusic&) = delete;

    // A player whose load() takes a track without a sound rendering live, or
    // refuses it where there is no live music (said once on standard error).
    std::unique_ptr<MidiPlayer> newPlayer() override;
    void render(float* out, int frames) override;
    void setVolume(float volume) override;
    // The renderings carry each track's level on the SoundFont they were
    // made with already: the players take no level of their own.
    const std::string& soundFont() const override { return noSoundFont_; }

    struct Track;
    class Player;

private:
    // The rendering name at path, checked and opened; null (and said once)
    // when it is refused.
    std::unique_ptr<Track> checkedTrack(const std::string& name, const std::string& path);
    // Says once why a rendering is refused, and how its track plays instead.
    void refuse(const std::string& name, const std::string& why);
    // The live music, made on first use; null where there is none.
    MusicSource* live();

    std::string folder_;
    std::string noSoundFont_;
    AudioLock lock_;
    bool awaitMissing_;
    bool playsLive_;
    RenderingIndex index_;
    std::string noIndex_;            // why the index could not be read; "" when it was
    std::set<std::string> refused_;  // renderings refused (and said)
    LiveMusic makeLive_;
    std::unique_ptr<MusicSource> live_;  // set under lock_
    std::vector<float> liveFrames_;      // the live music's block, on the audio thread
    float volume_ = 1;
    std::vector<Player*> players_;  // every player, guarded by lock_
};
