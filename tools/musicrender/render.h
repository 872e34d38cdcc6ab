// Renders MIDI tracks through the game's own synthesizer, gain and SoundFont,
// for builds that play them from recordings.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class MidiSynth;

namespace musicrender {

// One pass of a track and, after it, the tail that rings on past its end;
// interleaved stereo at kAudioRate, full scale 1.0.
struct RenderedTrack {
    std::vector<float> samples;
    int64_t passFrames = 0;
    int64_t frames() const { return static_cast<int64_t>(samples.size() / 2); }
};

// FluidSynth moves its MIDI player on every 64 frames: a pass ends on one.
constexpr int kMidiPlayerBlock = 64;

// The frames of a pass of so many seconds: up to the player's step in which
// the file ends.
int64_t passFramesOf(double seconds);

// Plays the track once on synth, as the game does, at the track's own level
// (trackGain of media/music_levels.h for the synthesizer's SoundFont). The
// pass lasts to the file's end of track (midiPlaySeconds), where a repeat
// starts it again; the notes that ring on past it are rendered after it, as
// its tail, until they have died away. Nothing when the synthesizer refuses
// the file or it would play for more than 20 minutes.
std::optional<RenderedTrack> renderTrack(MidiSynth& synth, const std::vector<uint8_t>& midi, float level = 1);

// Vorbis quality (-0.1 to 1) of the renderings the desktop game plays: about
// 120 kbit/s, no audible loss on synthesised music.
constexpr float kVorbisQuality = 0.4f;
// The web page's own set is Opus, which keeps the band to 16 kHz and leaves
// no holes between the harmonics where Vorbis at the same size does
// (orq-audiocheck --rendered --music music-web measures both). At 80 kbit/s
// the page's whole download stays well within 25 MB, and even the calm
// ending's lowest octave, which Opus codes coarsely, stays within 0.5 dB of
// live play (64 kbit/s left it 0.7 dB over with TimGM6mb).
constexpr int kWebOpusBitrate = 80000;

// The track as an Ogg Vorbis file that RenderedMusic plays.
std::vector<uint8_t> encodeVorbis(const RenderedTrack& track, float quality = kVorbisQuality);
// The track as an Ogg Opus file that RenderedMusic plays, at bitrate bits a
// second; its pass stays counted in frames at kAudioRate.
std::vector<uint8_t> encodeOpus(const RenderedTrack& track, int bitrate = kWebOpusBitrate);

// What an encoding of track loses, decoded as the player plays it (at the
// device's rate): the 12 to 16 kHz band's level against the track's, in dB,
// and the share of the 2 to 8 kHz spectrogram it leaves as holes, over one
// pass. Nothing when the bytes do not decode.
struct EncodingLoss {
    double keptBandDb = 0;
    double holeShare = 0;
};
std::optional<EncodingLoss> encodingLoss(const RenderedTrack& track, const std::vector<uint8_t>& encoded);

}  // namespace musicrender
