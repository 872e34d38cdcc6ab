// The tracks of the manifest: seven stage tracks for the playlist, the title theme, three boss
// fights of rising intensity, the title demonstration and the calm ending.
#include "songs.h"

namespace datagen {

// The list is built on the first call and kept until the program ends, so callers share one
// read-only copy and may hold references into it. Designated initialisers must follow the order in
// which SongPlan declares its members, and a member left out, such as leadDb or arc, takes its
// default. The enums opened here must not share an enumerator name, or the names clash. A new
// track needs progressions, a percussion key and a form that no other track has, or catalogueFault
// reports it. The Compound track writes its percussion in 12 steps where the others use 16, so its
// pattern cannot simply be copied between them.
const std::vector<SongPlan>& songCatalogue() {
    using enum Scale;
    using enum Groove;
    using enum BassStyle;
    using enum Figure;
    using enum Meter;
    // Instruments are General MIDI program numbers, 0-based.
    // clang-format off
    static const std::vector<SongPlan> catalogue = {
        {
            .track = Track::CrystalRun, .title = "Crystal Run", .bpm = 150, .tonic = 64, .scale = Major, .form = "IAABBCAATBB",
            .verseChords = {0, 3, 5, 4}, .chorusChords = {5, 3, 0, 4}, .bridgeChords = {1, 4, 0, 5},
            .instruments = {.lead = 80, .counter = 11, .pad = 89, .figure = 98, .bass = 38},
            .groove = Rock16,
            .percussion = {.key = 54, .pattern = "..x...x...x...x.", .velocity = 60},
            .bass = Octaves, .figure = Arpeggio16, .density = 2, .seed = 101, .levelDb = -3.0f, .leadDb = 7.5f, .arc = 1.2f,
        },
        {
            .track = Track::DarkBass, .title = "Dark Bass", .bpm = 174, .tonic = 62, .scale = Minor, .form = "AABBDAABEBB",
            .verseChords = {0, 0, 5, 6}, .chorusChords = {0, 3, 6, 5}, .bridgeChords = {5, 6, 3, 4},
            .instruments = {.lead = 81, .counter = 85, .pad = 50, .figure = 90, .bass = 39},
            .groove = Breakbeat,
            .percussion = {.key = 39, .pattern = "......x.......x.", .velocity = 64},
            .bass = Syncopated, .figure = Stabs, .density = 2, .seed = 202, .levelDb = -1.5f, .leadDb = 10.5f, .arc = 1.2f,
        },
        {
            .track = Track::RavinUniverse, .title = "Ravin' Universe", .bpm = 138, .tonic = 57, .scale = Minor, .form = "IAABBCAADE+BB",
            .verseChords = {0, 5, 2, 6}, .chorusChords = {0, 6, 5, 4}, .bridgeChords = {3, 5, 6, 0},
            .instruments = {.lead = 81, .counter = 86, .pad = 89, .figure = 80, .bass = 38},
            .groove = FourFloor,
            .percussion = {.key = 69, .pattern = "x.xxx.xxx.xxx.xx", .velocity = 50},
            .bass = Octaves, .figure = Arpeggio16, .density = 1, .seed = 303, .levelDb = -2.3f, .leadDb = 12.5f,
        },
        {
            .track = Track::SamuraiStar, .title = "Samurai Star", .bpm = 128, .tonic = 64, .scale = Phrygian, .form = "IAABBCAB+B",
            .verseChords = {0, 0, 1, 0}, .chorusChords = {5, 6, 0, 1}, .bridgeChords = {3, 1, 6, 0},
            .instruments = {.lead = 77, .counter = 107, .pad = 49, .figure = 30, .bass = 33},
            .groove = Taiko,
            .percussion = {.key = 77, .pattern = "x..x..x.....x...", .velocity = 66},
            .bass = Eighths, .figure = PowerChords, .density = 1, .seed = 404, .levelDb = -1.6f,
        },
        {
            .track = Track::SighOfTheVoid, .title = "Sigh of the Void", .bpm = 116, .tonic = 66, .scale = Dorian, .form = "IAABBDAB",
            .verseChords = {0, 3, 0, 3}, .chorusChords = {6, 3, 0, 4}, .bridgeChords = {1, 4, 6, 0},
            .instruments = {.lead = 65, .counter = 4, .pad = 49, .figure = 25, .bass = 34},
            .groove = Rock,
            .percussion = {.key = 75, .pattern = "x..x..x...x.x...", .velocity = 58},
            .bass = RootFifth, .figure = Strum, .density = 1, .seed = 505, .levelDb = -1.0f, .arc = 0.55f,
        },
        {
            .track = Track::Prophecy, .title = "Prophecy", .bpm = 132, .tonic = 60, .scale = HarmonicMinor, .form = "AABBCTAABB",
            .verseChords = {0, 5, 3, 4}, .chorusChords = {0, 3, 4, 0}, .bridgeChords = {5, 3, 5, 4},
            .instruments = {.lead = 61, .counter = 52, .pad = 49, .figure = 45, .bass = 43},
            .groove = HalfTime,
            .percussion = {.key = 63, .pattern = "...x..x....x..x.", .velocity = 62},
            .bass = Eighths, .figure = Arpeggio8, .density = 1, .seed = 606, .levelDb = 0.2f, .leadDb = 2.5f,
        },
        {
            .track = Track::BeTheWind, .title = "Be the Wind", .bpm = 160, .tonic = 67, .scale = Major, .form = "AABBCAABTBB",
            .verseChords = {0, 4, 5, 3}, .chorusChords = {3, 4, 0, 5}, .bridgeChords = {5, 2, 3, 4},
            .instruments = {.lead = 29, .counter = 73, .pad = 50, .figure = 27, .bass = 34},
            .groove = Rock,
            .percussion = {.key = 56, .pattern = "x...x...x...x...", .velocity = 48},
            .bass = Eighths, .figure = Arpeggio8, .density = 2, .seed = 707, .levelDb = -0.7f, .arc = 1.4f,
        },
        {
            .track = Track::BraveHeart, .title = "Brave Heart of ORQ", .bpm = 112, .tonic = 70, .scale = Major, .form = "IAABBCAB",
            .verseChords = {0, 2, 3, 4}, .chorusChords = {3, 0, 4, 5}, .bridgeChords = {5, 3, 1, 4},
            .instruments = {.lead = 56, .counter = 60, .pad = 49, .figure = 61, .bass = 58},
            .groove = March,
            .percussion = {.key = 81, .pattern = "x.......x.......", .velocity = 50},
            .bass = RootFifth, .figure = Stabs, .density = 1, .seed = 808, .levelDb = -2.6f, .drumsDb = 1.5f, .arc = 1.0f,
        },
        {
            .track = Track::Battlecruiser, .title = "Battlecruiser", .bpm = 140, .tonic = 59, .scale = Minor, .form = "AABBDABEBB",
            .verseChords = {0, 6, 0, 5}, .chorusChords = {0, 3, 5, 6}, .bridgeChords = {3, 4, 0, 0},
            .instruments = {.lead = 62, .counter = 29, .pad = 50, .figure = 29, .bass = 38},
            .groove = Rock,
            .percussion = {.key = 53, .pattern = "..x...x...x...x.", .velocity = 58},
            .bass = Eighths, .figure = PowerChords, .density = 1, .seed = 909, .levelDb = -3.4f, .leadDb = 6.0f,
        },
        {
            .track = Track::CarrierAssault, .title = "Carrier Assault", .bpm = 152, .tonic = 68, .scale = HarmonicMinor, .form = "AABBTAABBCBB",
            .verseChords = {0, 4, 3, 5}, .chorusChords = {0, 5, 4, 4}, .bridgeChords = {5, 3, 4, 0},
            .instruments = {.lead = 81, .counter = 30, .pad = 91, .figure = 30, .bass = 39},
            .groove = Metal,
            .percussion = {.key = 55, .pattern = "......x.........", .velocity = 64},
            .bass = Gallop, .figure = PowerChords, .density = 2, .seed = 1010, .levelDb = -2.3f, .leadDb = 11.0f, .arc = 1.4f,
        },
        {
            .track = Track::LastFortress, .title = "The Last Fortress", .bpm = 176, .tonic = 65, .scale = HarmonicMinor, .form = "IAABBCAABBDEBB",
            .verseChords = {0, 0, 5, 4}, .chorusChords = {3, 4, 5, 4}, .bridgeChords = {0, 5, 1, 4},
            .instruments = {.lead = 62, .counter = 30, .pad = 52, .figure = 19, .bass = 38},
            .groove = Blast,
            .percussion = {.key = 52, .pattern = "....x.......x...", .velocity = 62},
            .bass = Gallop, .figure = Arpeggio16, .density = 2, .seed = 1111, .levelDb = -2.5f, .leadDb = 9.0f, .bassOctave = 1, .arc = 1.1f,
        },
        {
            .track = Track::Transmission, .title = "Transmission", .bpm = 120, .tonic = 63, .scale = Dorian, .form = "IAABCABB",
            .verseChords = {0, 6, 3, 0}, .chorusChords = {2, 3, 6, 0}, .bridgeChords = {1, 3, 4, 6},
            .instruments = {.lead = 85, .counter = 9, .pad = 94, .figure = 90, .bass = 38},
            .groove = HalfTime,
            .percussion = {.key = 76, .pattern = ".x...x...x...x..", .velocity = 56},
            .bass = Syncopated, .figure = Arpeggio16, .density = 1, .seed = 1212, .levelDb = -1.6f, .drumsDb = 1.5f, .arc = 1.3f,
        },
        {
            // A lullaby in 6/8, rocking in two beats a bar: its four-bar phrases are
            // a breath long, and a chord lasts two bars, so it moves no faster.
            .track = Track::HomeAgain, .title = "Home Again", .bpm = 78, .tonic = 62, .scale = Major, .form = "IAABBCAABB",
            .verseChords = {0, 0, 2, 2, 3, 3, 0, 0}, .chorusChords = {3, 3, 0, 0, 1, 1, 4, 4}, .bridgeChords = {5, 5, 1, 1, 3, 3, 4, 4},
            .instruments = {.lead = 73, .counter = 0, .pad = 49, .figure = 0, .bass = 33},
            .groove = Ballad,
            .percussion = {.key = 45, .pattern = "x.........x.", .velocity = 40},
            .bass = Long, .figure = Broken, .density = 0, .seed = 1313, .levelDb = 0.2f, .drumsDb = 5.0f, .arc = 1.0f,
            .meter = Compound,
        },
    };
    // clang-format on
    return catalogue;
}

// Compares each pair of tracks once and stops at the first match, so the result names one clash
// even if there are several; after mending it, run the check again. Within a pair the progressions
// are tested first, then the percussion key, then the form. Thirteen tracks make 78 pairs. A
// progression repeated inside a single plan is not looked at, since a track is never compared with
// itself.
std::string catalogueFault(const std::vector<SongPlan>& catalogue) {
    // Starting b at a + 1 skips self-comparison and mirrored pairs. An empty or one-track list
    // runs no comparison and passes.
    for (size_t a = 0; a < catalogue.size(); ++a)
        for (size_t b = a + 1; b < catalogue.size(); ++b) {
            const SongPlan &x = catalogue[a], &y = catalogue[b];
            // Built before the tests because all three messages begin with it. Starting from a
            // std::string makes each + a concatenation.
            const std::string pair = std::string(x.file()) + " and " + y.file();
            // All three progressions of one track are held against all three of the other, nine
            // comparisons, so a verse that equals another track's chorus counts as shared.
            // Equality means the same numbers in the same order and of the same length: Crystal
            // Run's verse 0, 3, 5, 4 and Prophecy's 0, 5, 3, 4 pass. Tonic and scale play no part,
            // so the same numbers in another key still clash. The loops go over pointers to avoid
            // copying the vectors.
            for (const std::vector<int>* one : {&x.verseChords, &x.chorusChords, &x.bridgeChords})
                for (const std::vector<int>* other : {&y.verseChords, &y.chorusChords, &y.bridgeChords})
                    if (*one == *other) return pair + " share a chord progression";
            // Only the key counts, not the pattern or velocity. Crystal Run and Battlecruiser have
            // the same pattern but pass, because their keys are 54 and 53.
            if (x.percussion.key == y.percussion.key) return pair + " share a percussion voice";
            // The conversion to std::string makes this compare characters, where two plain char
            // pointers would compare addresses. The whole string must match: IAABBCAB and
            // IAABBCAB+B are different plans.
            if (std::string(x.form) == y.form) return pair + " share a plan of sections";
        }
    // Reached only when no pair matched, so callers test the result for emptiness.
    return "";
}

// Composes the plan and writes it under the plan's own file name. The directory is given without a
// trailing slash, since one is added here; use a dot for the current directory, because an empty
// string would give a path at the root. Nothing is returned, and the plan is not checked against
// the catalogue.
void writeSong(const SongPlan& plan, const std::string& directory) {
    // A MIDI file counts time in ticks per quarter note, so the resolution passed here must be the
    // one compose() counts in, or the whole song plays too fast or too slow.
    writeMidi(directory + "/" + plan.file(), kTicksPerQuarter, compose(plan));
}

}  // namespace datagen
