// The thirteen tracks: seven stage tracks for the playlist, the title theme, three boss
// fights of rising intensity, the title demonstration and the calm ending.
#include "songs.h"

namespace datagen {

const std::vector<SongPlan>& songCatalogue()
{
    using enum Scale;
    using enum Groove;
    using enum BassStyle;
    using enum Figure;
    // Instruments: lead, counter, chords, figure, bass (General MIDI, 0-based).
    static const std::vector<SongPlan> catalogue = {
        {"crystal_r.mid", "Crystal Run", 150, 64, Major, "IAABCAB", {0, 4, 5, 3}, {3, 4, 2, 5}, {5, 3, 0, 4},
         {80, 11, 89, 98, 38}, Rock16, Octaves, Arpeggio16, 2, 101},
        {"db.mid", "Dark Bass", 174, 62, Minor, "IAABBCAABB", {0, 5, 6, 0}, {0, 3, 5, 6}, {5, 6, 0, 0},
         {81, 85, 50, 90, 39}, Breakbeat, Syncopated, Stabs, 2, 202},
        {"Ravin'_U.mid", "Ravin' Universe", 138, 57, Minor, "IAABCBB", {0, 5, 2, 6}, {0, 6, 5, 6}, {3, 5, 6, 0},
         {81, 86, 89, 80, 38}, FourFloor, Octaves, Arpeggio16, 1, 303},
        {"samurai.mid", "Samurai Star", 128, 64, Phrygian, "IAABCAB", {0, 0, 1, 0}, {5, 6, 0, 0}, {3, 5, 6, 0},
         {77, 107, 48, 30, 33}, Taiko, Eighths, PowerChords, 1, 404},
        {"sigh3.mid", "Sigh of the Void", 116, 66, Dorian, "IABCB", {0, 3, 0, 6}, {2, 3, 6, 0}, {1, 3, 6, 0},
         {65, 4, 49, 25, 34}, Rock, RootFifth, Strum, 1, 505},
        {"prophesy.mid", "Prophecy", 132, 60, HarmonicMinor, "IAABCAB", {0, 5, 3, 4}, {0, 3, 4, 0}, {5, 3, 5, 4},
         {61, 52, 48, 45, 43}, HalfTime, Eighths, Arpeggio8, 1, 606},
        {"BetheWind.mid", "Be the Wind", 160, 67, Major, "IAABCABB", {0, 4, 5, 3}, {3, 4, 0, 5}, {5, 3, 0, 4},
         {29, 73, 50, 27, 34}, Rock, Eighths, Arpeggio8, 2, 707},
        {"brave.mid", "Brave Heart of ORQ", 112, 70, Major, "IABCB", {0, 4, 5, 3}, {3, 0, 4, 0}, {5, 3, 1, 4},
         {56, 60, 48, 61, 57}, March, RootFifth, Stabs, 1, 808},
        {"int01.mid", "Battlecruiser", 140, 59, Minor, "IAABCAB", {0, 0, 5, 6}, {0, 3, 5, 6}, {3, 4, 0, 0},
         {62, 29, 50, 29, 38}, Rock, Eighths, PowerChords, 1, 909},
        {"2.mid", "Carrier Assault", 152, 68, HarmonicMinor, "IAABCABB", {0, 5, 3, 4}, {0, 3, 5, 4}, {5, 3, 4, 4},
         {81, 30, 91, 30, 39}, Metal, Gallop, PowerChords, 2, 1010},
        {"battle2.mid", "The Last Fortress", 168, 65, HarmonicMinor, "IAABBCABB", {0, 0, 5, 4}, {3, 4, 5, 4}, {0, 5, 3, 4},
         {62, 30, 52, 19, 38}, Blast, Gallop, Arpeggio16, 2, 1111},
        {"P-07.mid", "Transmission", 120, 63, Dorian, "IABCB", {0, 3, 0, 6}, {2, 3, 6, 0}, {1, 3, 6, 0},
         {85, 9, 94, 90, 38}, HalfTime, Syncopated, Arpeggio16, 1, 1212},
        {"ENDING.mid", "Home Again", 78, 62, Major, "IABAB", {0, 4, 5, 3}, {3, 0, 4, 0}, {5, 2, 3, 4},
         {73, 0, 49, 0, 33}, Ballad, Long, Broken, 0, 1313},
    };
    return catalogue;
}

void writeSong(const SongPlan& plan, const std::string& directory)
{
    writeMidi(directory + "/" + plan.file, kTicksPerQuarter, compose(plan));
}

}  // namespace datagen
