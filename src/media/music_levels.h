#pragma once
#include <string_view>

// How loud each track is played, for each SoundFont the game knows: the
// SoundFonts voice the same programs at different levels, so a track set
// right for one is too loud or too soft on another. Anything that renders the
// tracks (the game, or a build that turns them into audio files) plays a
// track with FluidSynth's gain at kMusicGain (platform/audio/midi_synth.h) times
// trackGain(the SoundFont's file, the track).

enum class SoundFontKind { FluidR3, TimGM6mb };

// Told by the file's name ("FluidR3_GM.sf2", "TimGM6mb.sf2"); a SoundFont of
// another name is taken as FluidR3, the one the tracks were written against.
SoundFontKind soundFontKindOf(std::string_view soundFontFile);

// The track's level on that SoundFont, in dB and as a gain factor; 0 dB for a
// track not in the table.
float trackTrimDb(SoundFontKind font, std::string_view track);
float trackGain(std::string_view soundFontFile, std::string_view track);
