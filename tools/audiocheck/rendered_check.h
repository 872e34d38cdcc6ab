// The tracks rendered at build time against the file and the live synthesizer:
// each pass as long as its MIDI file, a seam without a gap or a click, and
// (with the live comparison) the same loudness and octave bands as FluidSynth
// playing the track live.
#pragma once

#include <string>
#include <vector>

namespace audiocheck {

struct RenderedCheckOptions {
    std::string musicFolder;  // the renderings, named as the game looks for them
    std::string soundFont;    // for the live side; "" the game's own search
    bool compareLive = false;
    unsigned threads = 1;
};

// Checks every track given (MIDI files in the working folder), prints a table
// and adds a line to misses for each figure out of its mark.
void checkRenderedTracks(const std::vector<std::string>& tracks, const RenderedCheckOptions& options,
                         std::vector<std::string>& misses);

}  // namespace audiocheck
