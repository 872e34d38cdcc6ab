// A small composition engine: from a plan (key, tempo, form, chord progressions,
// instruments and styles) it writes a looping piece with drums, bass, chords, an
// accompaniment figure and a melody built from repeating, varied motifs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/manifest.h"
#include "midi_writer.h"

namespace datagen {

enum class Scale { Major, Minor, Dorian, Phrygian, HarmonicMinor };
enum class Groove { Rock, Rock16, FourFloor, Breakbeat, Metal, Blast, HalfTime, March, Taiko, Ballad };
enum class BassStyle { Eighths, Octaves, RootFifth, Syncopated, Gallop, Long };
enum class Figure { Arpeggio16, Arpeggio8, Stabs, PowerChords, Strum, Broken };
// Common time, four quarter beats a bar; or compound 6/8, two dotted-quarter
// beats a bar, each of three eighths (a lilt for the calm piece only: the
// Ballad groove, the Long bass and the Broken figure know it).
enum class Meter { Common, Compound };

struct Instruments {
    int lead;  // General MIDI program numbers, 0-based
    int counter;
    int pad;
    int figure;
    int bass;
};

// A percussion voice of the track's own, on these sixteenths of every bar.
struct Percussion {
    int key;              // General MIDI percussion key
    const char* pattern;  // a sixteenth a step over one bar, 'x' for a hit, at least one in the first half
    int velocity;
};

struct SongPlan {
    Track track;  // its row in the data manifest: its file and where it plays
    const char* file() const { return trackFile(track); }
    const char* title;
    int bpm;    // felt beats a minute: quarters in common time, dotted quarters in 6/8
    int tonic;  // MIDI key of the tonic in the melody's octave
    Scale scale;
    // Sections, one letter each: I a quiet intro (4 bars, no kit), A verse,
    // B chorus, C bridge (the accompaniment rests its first two bars), D
    // breakdown (8 bars: the kit drops out, the lead thins, the chords and the
    // figure rest the first four), E build (4 bars, rising into what follows),
    // T stop-time (2 bars: one hit, then the lead alone); + between two
    // sections raises the key a whole step from there to the end. The verse
    // and the chorus come back as first heard (every other time with a new
    // answer in their last two bars), the last verse in full. The last B is
    // the piece's peak. Every track has a plan of its own.
    const char* form;
    // Chord roots as scale degrees 0..6, one per bar, for A, B and C; repeated to fill.
    std::vector<int> verseChords;
    std::vector<int> chorusChords;
    std::vector<int> bridgeChords;
    Instruments instruments;
    Groove groove;
    Percussion percussion;
    BassStyle bass;
    Figure figure;
    int density;  // melody: 0 calm, 1 lively, 2 driving
    std::uint64_t seed;
    // The track's own level, in dB on every part, so that all tracks sound
    // equally loud (measured with orq-audiocheck).
    float levelDb = 0;
    // The drums against the other parts, for grooves that play softly.
    float drumsDb = 0;
    // The lead against the other parts, for leads whose sound spreads wide of
    // their band and so need more level to stay on top in it.
    float leadDb = 0;
    // The bass an octave up, clear of a kick that plays every sixteenth.
    int bassOctave = 0;
    // How far the sections' levels move apart (1: as the form's table says):
    // a track whose parts already thin out much moves less.
    float arc = 1.0f;
    Meter meter = Meter::Common;
};

constexpr int kTicksPerQuarter = 480;
// How long a track plays before it comes round again.
constexpr double kShortestSeconds = 90, kLongestSeconds = 180;
// Distinct four-bar lead phrases a track has, or every one it has if fewer fit.
constexpr size_t kLeastPhrases = 6;
// The share of the lead's sounding bars that repeat an earlier bar: the theme
// comes back.
constexpr double kLeastRepeatedBars = 0.4;

// The tracks of the finished piece: the tempo track first.
std::vector<MidiTrack> compose(const SongPlan& plan);
double lengthInSeconds(const SongPlan& plan);

}  // namespace datagen
