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

// Plays the track once on synth, as the game does, and keeps going until its
// ringing notes have died away. Nothing when the synthesizer refuses it.
std::optional<RenderedTrack> renderTrack(MidiSynth& synth, const std::vector<uint8_t>& midi);

// The track as an Ogg Vorbis file that RenderedMusic plays.
std::vector<uint8_t> encodeVorbis(const RenderedTrack& track);

}  // namespace musicrender
