#include "composer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <set>
#include <stdexcept>
#include <string>

#include "noise.h"
#include "program_levels.h"

namespace datagen {

namespace {

constexpr std::uint32_t kStep = kTicksPerQuarter / 4;  // one sixteenth

// A bar's grid in sixteenths: the bar, its half, and its felt beat.
struct Grid {
    int bar, half, beat;
};
Grid gridOf(Meter meter) { return meter == Meter::Compound ? Grid{12, 6, 6} : Grid{16, 8, 4}; }

enum Channel { kLead = 0, kCounter = 1, kPad = 2, kFigure = 3, kBass = 4, kDrums = 9 };

// Each part's level against the lead, in dB, once its program is trimmed: the
// melody on top, the drums close under it, the accompaniment further back.
// How far the closing bars ease off, in dB at the last beat.
constexpr double kTurnaroundDb = 2.5;
// How much softer the loop's first downbeat starts, in dB.
constexpr double kOpeningSwellDb = 3.0;
// The lead's own band (about 200 Hz to 5 kHz) must stay its own: everything
// else sits well under it there.
constexpr float kLeadDb = 0, kCounterDb = -9, kPadDb = -14, kFigureDb = -11, kBassDb = -6, kDrumsDb = -4;

const std::array<int, 7>& scaleSteps(Scale s) {
    static const std::array<int, 7> major{0, 2, 4, 5, 7, 9, 11}, minor{0, 2, 3, 5, 7, 8, 10},
        dorian{0, 2, 3, 5, 7, 9, 10}, phrygian{0, 1, 3, 5, 7, 8, 10}, harmonic{0, 2, 3, 5, 7, 8, 11};
    switch (s) {
        case Scale::Major: return major;
        case Scale::Minor: return minor;
        case Scale::Dorian: return dorian;
        case Scale::Phrygian: return phrygian;
        case Scale::HarmonicMinor: return harmonic;
    }
    return major;
}

int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

struct MotifNote {
    int step;    // sixteenths from the start of the motif
    int length;  // sixteenths
    int move;    // scale steps from the previous note
};

using Rhythm = std::vector<std::pair<int, int>>;  // (step, length) within one bar

struct Section {
    char letter;
    int firstBar;
    int bars;
    int occurrence;             // how many times this letter came before
    bool last = false;          // the last chorus: the piece's peak
    bool lastOfLetter = false;  // no section of its letter follows
};

int barsOf(char letter) { return letter == 'I' || letter == 'E' ? 4 : letter == 'T' ? 2 : 8; }

// The form's sign for "up a whole step from here", between two sections.
constexpr char kKeyChange = '+';
constexpr int kKeyChangeSemitones = 2;

std::vector<Section> sectionsOf(const SongPlan& plan) {
    std::vector<Section> out;
    int bar = 0;
    int seen[128] = {};
    for (const char* c = plan.form; *c; ++c) {
        if (*c == kKeyChange) continue;
        int bars = barsOf(*c);
        out.push_back({*c, bar, bars, seen[static_cast<unsigned char>(*c)]++});
        bar += bars;
    }
    for (auto it = out.rbegin(); it != out.rend(); ++it)
        if (it->letter == 'B') {
            it->last = true;
            break;
        }
    bool later[128] = {};
    for (auto it = out.rbegin(); it != out.rend(); ++it) {
        it->lastOfLetter = !later[static_cast<unsigned char>(it->letter)];
        later[static_cast<unsigned char>(it->letter)] = true;
    }
    return out;
}

// How loud each kind of section plays, in dB on every part: the piece thins
// out and builds up, and its last chorus is the top of its arc.
double sectionDb(const Section& s, int barInSection, int beat) {
    switch (s.letter) {
        case 'I': return -3;
        case 'A': return -2;
        case 'B': return s.last ? 0 : -1;
        case 'C': return -3;
        case 'D': return -5;
        case 'E': return -5 + 4.5 * (barInSection * 4 + beat) / (s.bars * 4 - 1);
        case 'T': return -1;
    }
    return 0;
}

int totalBars(const SongPlan& plan) {
    int bars = 0;
    for (const Section& s : sectionsOf(plan)) bars += s.bars;
    return bars;
}

// The bar the key goes up at, or -1.
int keyChangeBarOf(const SongPlan& plan) {
    int bar = 0;
    for (const char* c = plan.form; *c; ++c) {
        if (*c == kKeyChange) return bar;
        bar += barsOf(*c);
    }
    return -1;
}

class Composer {
public:
    explicit Composer(const SongPlan& plan)
        : plan_(plan), steps_(scaleSteps(plan.scale)), rnd_(plan.seed), grid_(gridOf(plan.meter)),
          barTicks_(static_cast<std::uint32_t>(grid_.bar) * kStep), compound_(plan.meter == Meter::Compound) {}

    std::vector<MidiTrack> run();
    // "" when the piece has the shape asked of it: a theme that comes back
    // (kLeastRepeatedBars of the lead's bars repeat an earlier one) without
    // being one phrase over and over (kLeastPhrases distinct four-bar
    // phrases), a verse that returns after the chorus, and, where the track is
    // not calm, two chords a bar in its choruses.
    std::string shapeFault() const;

private:
    const SongPlan& plan_;
    const std::array<int, 7>& steps_;
    Random rnd_;
    const Grid grid_;
    const std::uint32_t barTicks_;
    const bool compound_;
    std::vector<int> chordOfBar_;
    // Two chords a bar: the second half of a chorus bar may move on.
    std::vector<int> chordOfHalf_;
    std::vector<Section> sections_;
    std::vector<int> sectionOfBar_;
    std::vector<Rhythm> rhythms_[3];  // the track's own melody rhythms, by density
    MidiTrack lead_, counter_, pad_, figure_, bass_, drums_;
    // The lead's notes by bar, as (tick in the bar, key, length), for shapeFault.
    std::vector<std::vector<std::array<std::uint32_t, 3>>> leadBars_;
    void leadNote(std::uint32_t tick, std::uint32_t length, int key, int velocity) {
        lead_.note(tick, length, kLead, key, velocity);
        const size_t bar = tick / barTicks_;
        if (leadBars_.size() <= bar) leadBars_.resize(bar + 1);
        leadBars_[bar].push_back({tick % barTicks_, static_cast<std::uint32_t>(key), length});
    }
    float velocityScale_[16] = {};
    int kickExtra_ = -1;  // the step of the track's own extra kick
    int fillStyle_ = 0;   // the track's own fill at a section's end
    // The calm piece lets its kit go from this bar on.
    int calmKitEnd_ = 1 << 30;
    // Bars where the chords (pad) or the running figure rest: the stop-time
    // bars, the start of a breakdown and of a bridge, the intro's first bars
    // (figure), and every other bar of the calm piece (figure).
    bool accompanimentRests(int bar, bool pad) const;
    bool calm() const { return plan_.groove == Groove::Ballad; }

    // Scale index (degree + 7 * octave, 0 the tonic) to MIDI key.
    int keyOf(int index) const { return plan_.tonic + steps_[((index % 7) + 7) % 7] + 12 * floorDiv(index, 7); }
    std::vector<int> chordTones(int degree, int count = 3) const {
        std::vector<int> tones;
        for (int i = 0; i < count; ++i) tones.push_back(degree + 2 * i);
        return tones;
    }
    int humanise(int velocity) { return std::clamp(velocity + rnd_.below(9) - 4, 1, 127); }
    int chordAt(int bar, int step) const {
        return chordOfHalf_[static_cast<size_t>(bar * 2 + (step >= grid_.half ? 1 : 0))];
    }
    const Section& sectionAt(int bar) const {
        return sections_[static_cast<size_t>(sectionOfBar_[static_cast<size_t>(bar)])];
    }
    const std::vector<Rhythm>& rhythmsFor(int density);
    std::vector<MotifNote> makeMotif(Random& rnd, int density);
    void writeExpression(const std::vector<MidiTrack*>& parts, const std::vector<int>& channels);

    void planChords();
    void setUp(MidiTrack& track, int channel, int program, float roleDb, int pan, const char* name);
    void writeDrums();
    void drumBar(int bar, const Section& section, bool lastBarOfSection, bool firstBarOfSection);
    void writeBass();
    void writePadAndFigure();
    void writeMelody();
    void melodySection(const Section& section);
    // The lead sings it, the counter a third under; or the counter alone.
    void bridgeLine(const Section& section, bool leadSings);
    void leadLine(int firstBar, int bars, int from, int direction, int velocity);
};

// The chord for the second half of a bar that moves on: the dominant of the
// next bar's chord, or where that is no move, the chord a third below.
int passingChord(int current, int next) {
    int passing = (next + 4) % 7;
    if (passing == current || passing == next) passing = (current + 5) % 7;
    if (passing == next) passing = (current + 3) % 7;
    return passing;
}

void Composer::planChords() {
    sections_ = sectionsOf(plan_);
    for (size_t i = 0; i < sections_.size(); ++i) {
        const Section& s = sections_[i];
        const std::vector<int>& chords = s.letter == 'B' || s.letter == 'T'   ? plan_.chorusChords
                                         : s.letter == 'C' || s.letter == 'E' ? plan_.bridgeChords
                                                                              : plan_.verseChords;
        for (int b = 0; b < s.bars; ++b) {
            chordOfBar_.push_back(chords[static_cast<size_t>(b) % chords.size()]);
            sectionOfBar_.push_back(static_cast<int>(i));
        }
    }
    const size_t bars = chordOfBar_.size();
    for (size_t bar = 0; bar < bars; ++bar) {
        const int current = chordOfBar_[bar], next = chordOfBar_[(bar + 1) % bars];
        // Choruses change chord twice a bar, but for the calm piece, which breathes slower.
        const bool moves = sectionAt(static_cast<int>(bar)).letter == 'B' && plan_.density > 0;
        chordOfHalf_.push_back(current);
        chordOfHalf_.push_back(moves ? passingChord(current, next) : current);
    }
}

// How much of each part goes to the synthesizer's reverb and chorus (CC91,
// CC93). The chorus's two sides are out of phase, so what it carries cancels
// in mono: the lead, the bass and the drums stay dry of it and nearly dry of
// reverb, and only the chords have width.
struct Sends {
    int reverb, chorus;
};
Sends sendsOf(int channel) {
    switch (channel) {
        case kLead: return {16, 0};
        case kCounter: return {28, 0};
        case kPad: return {48, 20};
        case kFigure: return {22, 0};
        case kBass: return {0, 0};
        default: return {18, 0};
    }
}

void Composer::setUp(MidiTrack& track, int channel, int program, float roleDb, int pan, const char* name) {
    const float trim = channel == kDrums ? 0.0f : programTrimDb(program, channel == kBass);
    const PartLevel level = partLevel(roleDb + trim + plan_.levelDb + (channel == kDrums ? plan_.drumsDb : 0.0f) +
                                      (channel == kLead ? plan_.leadDb : 0.0f));
    velocityScale_[channel] = level.velocityScale;
    track.name(name);
    track.control(0, channel, 121, 0);  // reset controllers
    if (channel != kDrums) track.program(0, channel, program);
    track.control(0, channel, 7, level.volume);
    track.control(0, channel, 10, pan);
    track.control(0, channel, 91, sendsOf(channel).reverb);
    track.control(0, channel, 93, sendsOf(channel).chorus);
    // Many SoundFonts send their presets to the chorus on their own, whatever
    // CC93 says: a SoundFont NRPN (MSB 120, the generator's number) takes the
    // generator down by its whole range, so a dry part is dry on any of them.
    if (sendsOf(channel).chorus == 0) {
        constexpr int kSoundFontNrpn = 120, kChorusSendGenerator = 15, kNrpnCentre = 8192, kWholeRange = 1000;
        constexpr int data = kNrpnCentre - kWholeRange;
        track.control(0, channel, 99, kSoundFontNrpn);
        track.control(0, channel, 98, kChorusSendGenerator);
        track.control(0, channel, 38, data & 0x7F);
        track.control(0, channel, 6, data >> 7);
    }
}

// ---- Drums -------------------------------------------------------------------------

struct DrumPattern {
    const char* kick;
    const char* snare;
    const char* hat;     // closed hi-hat, or ride where `ride` is set
    const char* accent;  // open hat / extra voice
    int accentKey;
    bool ride;
};

const DrumPattern& patternOf(Groove g, Meter meter) {
    static const DrumPattern rock{.kick = "x.......x.x.....",
                                  .snare = "....x.......x...",
                                  .hat = "x.x.x.x.x.x.x.x.",
                                  .accent = "..............x.",
                                  .accentKey = 46,
                                  .ride = false};
    static const DrumPattern rock16{.kick = "x.....x.x.......",
                                    .snare = "....x.......x...",
                                    .hat = "xxxxxxxxxxxxxxxx",
                                    .accent = "......x.......x.",
                                    .accentKey = 46,
                                    .ride = false};
    static const DrumPattern fourFloor{.kick = "x...x...x...x...",
                                       .snare = "....x.......x...",
                                       .hat = "x.x.x.x.x.x.x.x.",
                                       .accent = "..x...x...x...x.",
                                       .accentKey = 46,
                                       .ride = false};
    static const DrumPattern breakbeat{.kick = "x.........x.....",
                                       .snare = "....x..x.x..x..x",
                                       .hat = "x.x.x.x.x.x.x.x.",
                                       .accent = "..............x.",
                                       .accentKey = 46,
                                       .ride = false};
    static const DrumPattern metal{.kick = "x.x.x.x.x.x.x.x.",
                                   .snare = "....x.......x...",
                                   .hat = "x.x.x.x.x.x.x.x.",
                                   .accent = "x.......x.......",
                                   .accentKey = 49,
                                   .ride = true};
    static const DrumPattern blast{.kick = "xxxxxxxxxxxxxxxx",
                                   .snare = "....x.......x...",
                                   .hat = "x.x.x.x.x.x.x.x.",
                                   .accent = "x...x...x...x...",
                                   .accentKey = 57,
                                   .ride = true};
    static const DrumPattern halfTime{.kick = "x.....x...x.....",
                                      .snare = "........x.......",
                                      .hat = "x.x.x.x.x.x.x.x.",
                                      .accent = "......x.......x.",
                                      .accentKey = 46,
                                      .ride = false};
    static const DrumPattern march{.kick = "x.......x.......",
                                   .snare = "..x.x..x..x.x.xx",
                                   .hat = "x...x...x...x...",
                                   .accent = "....x.......x...",
                                   .accentKey = 39,
                                   .ride = false};
    static const DrumPattern taiko{.kick = "x..x..x...x.x...",
                                   .snare = "....x.......x...",
                                   .hat = "x.x.x.x.x.x.x.x.",
                                   .accent = "x.....x...x.....",
                                   .accentKey = 41,
                                   .ride = false};
    // The calm piece keeps its top dark: a pedal hi-hat on the beat, no ride.
    static const DrumPattern ballad{.kick = "x.......x.......",
                                    .snare = "....x.......x...",
                                    .hat = "..x.......x.....",
                                    .accent = "....x.......x...",
                                    .accentKey = 44,
                                    .ride = false};
    // The same in 6/8, as sparse: the kick on the first beat, the rim on the
    // second, the pedal hi-hat on the bar's last eighth.
    static const DrumPattern balladLilt{.kick = "x...........",
                                        .snare = "......x.....",
                                        .hat = "..........x.",
                                        .accent = "............",
                                        .accentKey = 44,
                                        .ride = false};
    if (meter == Meter::Compound) return balladLilt;
    switch (g) {
        case Groove::Rock: return rock;
        case Groove::Rock16: return rock16;
        case Groove::FourFloor: return fourFloor;
        case Groove::Breakbeat: return breakbeat;
        case Groove::Metal: return metal;
        case Groove::Blast: return blast;
        case Groove::HalfTime: return halfTime;
        case Groove::March: return march;
        case Groove::Taiko: return taiko;
        case Groove::Ballad: return ballad;
    }
    return rock;
}

void Composer::drumBar(int bar, const Section& section, bool lastBar, bool firstBar) {
    const DrumPattern& p = patternOf(plan_.groove, plan_.meter);
    const std::uint32_t start = static_cast<std::uint32_t>(bar) * barTicks_;
    const bool calm = plan_.groove == Groove::Ballad;
    const bool intro = section.letter == 'I';
    const bool bridge = section.letter == 'C';
    const bool chorus = section.letter == 'B';
    const bool breakdown = section.letter == 'D';
    const bool build = section.letter == 'E';
    const bool stop = section.letter == 'T';
    const int snareKey = calm ? 37 : 38;
    // The calm piece ends without its kit, its own colour too.
    if (bar >= calmKitEnd_) return;
    // The chorus lifts onto the ride (or, over a ride groove, onto the hi-hat).
    const int hatKey = calm ? 44 : p.ride != chorus ? 51 : 42;
    auto hit = [&](int step, int key, int velocity) {
        drums_.note(start + static_cast<std::uint32_t>(step) * kStep, kStep, kDrums, key, humanise(velocity));
    };
    // The track's own percussion colour runs through every bar, fills included.
    const Percussion& colour = plan_.percussion;
    for (int step = 0; step < grid_.bar; ++step)
        if (colour.pattern[step] == 'x' && (!lastBar || step < grid_.half) && !build)
            hit(step, colour.key, colour.velocity + (chorus ? 8 : breakdown ? -14 : 0));
    const int inSection = bar - section.firstBar;
    // Stop-time: the band hits the downbeat together and holds still; the
    // second bar's last beat picks up into what follows.
    if (stop) {
        if (inSection == 0) {
            drums_.note(start, kStep * 4, kDrums, 49, 104);
            hit(0, 36, 112);
            hit(0, 38, 100);
        } else if (!calm) {
            for (int step = grid_.bar - 4; step < grid_.bar; ++step) hit(step, 38, 70 + (step - grid_.bar + 4) * 12);
        }
        return;
    }
    // A quiet intro: no kit but for the lead-in of its last bar.
    if (intro && !calm && !lastBar) return;
    // The breakdown drops the kit to a heartbeat under the track's own colour;
    // the calm piece, whose kit is soft already, keeps it.
    if (breakdown && !calm) {
        if (inSection % 2 == 0) hit(0, 36, calm ? 30 : 76);
        return;
    }
    // The build runs up to the last chorus: kick on the beat, the snare
    // doubling its pace every bar and rising.
    if (build) {
        // (In 6/8 the snare goes from the beat to the eighth.)
        const int every = compound_ ? (inSection < 2 ? grid_.beat : 2) : std::max(1, 8 >> inSection);
        for (int step = 0; step < grid_.bar; ++step) {
            if (step % grid_.beat == 0) hit(step, 36, calm ? 40 : 100);
            if (step % every == 0) hit(step, calm ? 37 : 38, std::min(127, (calm ? 40 : 64) + inSection * 12 + step));
        }
        return;
    }

    // The last bar of a section turns into a fill over its second half.
    const int fillFrom = !lastBar                                                  ? grid_.bar
                         : compound_                                               ? grid_.half
                         : section.letter == 'C' || plan_.groove == Groove::Ballad ? 12
                                                                                   : 8;
    const int toms[] = {50, 48, 47, 45, 43, 41, 43, 41};
    for (int step = 0; step < grid_.bar; ++step) {
        bool strong = step % grid_.beat == 0;
        if (step >= fillFrom) {
            if (section.letter == 'C' && !calm) {
                hit(step, 38, 60 + (step - fillFrom) * 12);  // rising snare roll
            } else if (calm) {
                if (step % 2 == 0) hit(step, toms[(step - fillFrom) / 2 + 2], 55);
            } else {
                // Each track has a fill of its own: down the toms, a snare
                // roll rising, kick and snare in unison, or a half bar held
                // still before a snare pickup.
                const int at = step - fillFrom;
                switch (fillStyle_) {
                    case 0:
                        if (step % 2 == 0 || plan_.density >= 2) hit(step, step % 4 == 3 ? 38 : toms[at], 92);
                        if (step % 4 == 0) hit(step, 36, 100);
                        break;
                    case 1: hit(step, 38, 56 + at * 8); break;
                    case 2:
                        if (at % 3 == 0 || at == 7) {
                            hit(step, 36, 104);
                            hit(step, 38, 100);
                        }
                        break;
                    default:
                        if (at >= 5) hit(step, 38, 84 + (at - 5) * 12);
                        break;
                }
            }
            continue;
        }
        // The bridge has a half-time feel; the intro opens only its very first bar
        // sparser and softer, so the loop comes round into a full groove.
        bool introHush = intro && bar == section.firstBar && !calm;
        if (bridge && !calm) {
            if (step == 0 || (step > 8 && step % 2 == 0 && p.kick[step] == 'x') || step == kickExtra_)
                hit(step, 36, 96);
            if (step == 8) hit(step, 38, 96);
            if (step % 2 == 0) hit(step, hatKey, strong ? 70 : 55);
            continue;
        }
        // Each track's groove has a kick of its own, on the chorus and every other bar.
        const bool extraKick = step == kickExtra_ && !calm && !introHush && (chorus || bar % 2 == 1);
        if (p.kick[step] == 'x' || extraKick)
            hit(step, 36, calm ? (strong ? 32 : 28) : introHush && step == 0 ? 84 : strong ? 108 : 94);
        if (p.snare[step] == 'x' && !introHush) {
            bool backbeat = compound_ ? step == grid_.half
                                      : step == 4 || step == 12 || (plan_.groove == Groove::HalfTime && step == 8);
            hit(step, snareKey, backbeat ? (calm ? 84 : 112) : (calm ? 40 : 64));
        }
        bool accent = p.accent[step] == 'x' && !introHush;
        if (p.hat[step] == 'x' && !(accent && p.accentKey == 46)) hit(step, hatKey, calm ? 50 : (strong ? 92 : 68));
        if (accent) hit(step, p.accentKey, calm ? 70 : 84);
    }
    // Crash on the downbeat of every section and of every second half of a chorus;
    // not where the loop comes round into the intro, and never in a calm piece.
    bool chorusHalf = section.letter == 'B' && bar - section.firstBar == 4;
    if ((firstBar || chorusHalf) && !intro && !calm) {
        drums_.note(start, kStep * 4, kDrums, 49, 96);
        drums_.note(start, kStep, kDrums, 36, 108);
    }
}

void Composer::writeDrums() {
    static const int kickSteps[] = {3, 6, 7, 10, 11, 14};
    Random groove(plan_.seed * 13 + 5);
    kickExtra_ = kickSteps[groove.below(6)];
    fillStyle_ = groove.below(4);
    if (calm()) calmKitEnd_ = static_cast<int>(chordOfBar_.size() * 7 / 10);
    for (const Section& s : sections_)
        for (int i = 0; i < s.bars; ++i) drumBar(s.firstBar + i, s, i == s.bars - 1, i == 0);
}

// ---- Bass --------------------------------------------------------------------------

void Composer::writeBass() {
    const int bars = static_cast<int>(chordOfBar_.size());
    // The bass register: its lowest root, an octave up where a kick that
    // plays every sixteenth would otherwise cover it.
    const int lowest = 35 + plan_.bassOctave * 12, highest = lowest + 12;
    auto rootOf = [&](int degree) {
        int root = keyOf(degree);
        while (root > highest) root -= 12;
        while (root < lowest) root += 12;
        return root;
    };
    for (int bar = 0; bar < bars; ++bar) {
        const Section& section = sectionAt(bar);
        int nextRoot = rootOf(chordOfBar_[static_cast<size_t>((bar + 1) % bars)]);
        const std::uint32_t start = static_cast<std::uint32_t>(bar) * barTicks_;
        // Root and fifth of the chord under each step.
        auto root = [&](int step) { return rootOf(chordAt(bar, step)); };
        auto fifth = [&](int step) {
            int r = root(step), f = keyOf(chordAt(bar, step) + 4) % 12 + (r / 12) * 12;
            return f < r ? f + 12 : f;
        };
        auto play = [&](int step, int length, int key, int velocity) {
            bass_.note(start + static_cast<std::uint32_t>(step) * kStep,
                       static_cast<std::uint32_t>(length) * kStep - 10, kBass, key, humanise(velocity));
        };
        bool lastOfPhrase = bar % 4 == 3;
        // Stop-time: the root on the first downbeat, then silence.
        if (section.letter == 'T') {
            if (bar == section.firstBar) play(0, 2, root(0), 108);
            continue;
        }
        // The breakdown holds the roots, one to a half bar.
        if (section.letter == 'D') {
            play(0, grid_.half, root(0), 80);
            play(grid_.half, grid_.half, root(grid_.half), 72);
            continue;
        }
        switch (plan_.bass) {
            case BassStyle::Eighths:
                for (int s = 0; s < 16; s += 2) {
                    int r = root(s);
                    int key = s == 14 && lastOfPhrase ? (nextRoot > r ? nextRoot - 1 : nextRoot + 2) : r;
                    play(s, 2, s == 12 ? r + 12 : key, s % 8 == 0 ? 104 : 88);
                }
                break;
            case BassStyle::Octaves:
                for (int s = 0; s < 16; s += 2) play(s, 2, s % 4 == 2 ? root(s) + 12 : root(s), s % 4 == 0 ? 104 : 92);
                break;
            case BassStyle::RootFifth:
                play(0, 4, root(0), 104);
                play(4, 4, fifth(4), 90);
                play(8, 4, root(8), 96);
                play(12, 4, lastOfPhrase ? nextRoot - 1 : fifth(12), 90);
                break;
            case BassStyle::Syncopated:
                play(0, 3, root(0), 110);
                play(3, 3, root(3), 90);
                play(6, 2, root(6) + 12, 96);
                play(10, 2, root(10), 100);
                play(12, 2, fifth(12), 90);
                play(14, 2, lastOfPhrase ? nextRoot : root(14) + 12, 92);
                break;
            case BassStyle::Gallop:
                for (int beat = 0; beat < 4; ++beat) {
                    int r = root(beat * 4);
                    play(beat * 4, 2, r, 108);
                    play(beat * 4 + 2, 1, r, 90);
                    play(beat * 4 + 3, 1, beat == 3 && lastOfPhrase ? nextRoot : r, 90);
                }
                break;
            case BassStyle::Long: {
                const int half = grid_.half, last = grid_.bar - 2;
                if (compound_) {
                    // A chord lasts two bars: its root held through the first,
                    // its fifth through the second, the phrase's last leading on.
                    const bool second = bar % 2 == 1 && chordAt(bar, 0) == chordAt(bar - 1, 0);
                    play(0, lastOfPhrase ? last : grid_.bar, second ? fifth(0) : root(0), second ? 74 : 84);
                    if (lastOfPhrase) play(last, 2, nextRoot, 70);
                    break;
                }
                play(0, half, root(0), 84);
                play(half, half - 2, chordAt(bar, half) == chordAt(bar, 0) ? fifth(half) : root(half), 74);
                play(last, 2, lastOfPhrase ? nextRoot : root(last) + 12, 70);
                break;
            }
        }
    }
}

// ---- Chords and the accompaniment figure -------------------------------------------

// Chord keys voiced inside 52..72, chosen to move as little as possible from `previous`.
std::vector<int> voiceLead(const std::vector<int>& pitchClasses, const std::vector<int>& previous) {
    std::vector<int> best;
    int bestCost = 1 << 30;
    for (int inversion = 0; inversion < 3; ++inversion) {
        for (int base = 48; base <= 66; base += 1) {
            std::vector<int> v;
            int last = -1;
            for (int i = 0; i < 3; ++i) {
                int pc = pitchClasses[static_cast<size_t>((i + inversion) % 3)];
                int key = base + ((pc - base) % 12 + 12) % 12;
                while (key <= last) key += 12;
                v.push_back(key);
                last = key;
            }
            if (v.front() < 52 || v.back() > 74) continue;
            int cost = 0;
            for (size_t i = 0; i < v.size(); ++i)
                cost += previous.empty() ? std::abs(v[i] - 62) : std::abs(v[i] - previous[i]);
            if (cost < bestCost) {
                bestCost = cost;
                best = v;
            }
        }
    }
    return best;
}

void Composer::writePadAndFigure() {
    std::vector<int> voicing;
    for (size_t bar = 0; bar < chordOfBar_.size(); ++bar) {
        // One voicing for each half of the bar, each led smoothly from the last.
        std::vector<int> halves[2];
        for (int half = 0; half < 2; ++half) {
            std::vector<int> pcs;
            for (int idx : chordTones(chordAt(static_cast<int>(bar), half * grid_.half)))
                pcs.push_back(keyOf(idx) % 12);
            voicing = voiceLead(pcs, voicing);
            halves[half] = voicing;
        }
        const std::uint32_t start = static_cast<std::uint32_t>(bar) * barTicks_;
        const Section& section = sectionAt(static_cast<int>(bar));
        const bool chorus = section.letter == 'B';
        const int padVelocity = chorus ? 80 : section.letter == 'D' ? 74 : 66;
        // In 6/8 a chord that lasts two bars is held through both.
        const auto sameChordAs = [&](size_t other) {
            return other < chordOfBar_.size() &&
                   chordAt(static_cast<int>(other), 0) == chordAt(static_cast<int>(bar), 0) &&
                   chordAt(static_cast<int>(other), grid_.half) == chordAt(static_cast<int>(other), 0) &&
                   sectionOfBar_[other] == sectionOfBar_[bar];
        };
        const int b = static_cast<int>(bar);
        const bool held = compound_ && halves[0] == halves[1] && bar % 2 == 1 && sameChordAs(bar - 1) &&
                          !accompanimentRests(b - 1, true);
        const bool holds = compound_ && halves[0] == halves[1] && bar % 2 == 0 && sameChordAs(bar + 1) &&
                           !accompanimentRests(b + 1, true);
        if (accompanimentRests(b, true)) {
        } else if (halves[0] == halves[1]) {
            if (!held)
                for (int key : halves[0]) pad_.note(start, (holds ? 2 : 1) * barTicks_ - 20, kPad, key, padVelocity);
        } else {
            for (int half = 0; half < 2; ++half)
                for (int key : halves[half])
                    pad_.note(start + static_cast<std::uint32_t>(half) * barTicks_ / 2, barTicks_ / 2 - 20, kPad, key,
                              padVelocity);
        }

        auto play = [&](int step, int length, int key, int velocity) {
            figure_.note(start + static_cast<std::uint32_t>(step) * kStep,
                         static_cast<std::uint32_t>(length) * kStep - 12, kFigure, key, humanise(velocity));
        };
        auto voicingAt = [&](int step) -> const std::vector<int>& { return halves[step >= grid_.half ? 1 : 0]; };
        auto arpAt = [&](int step) {
            const std::vector<int>& v = voicingAt(step);
            return std::vector<int>{v[0], v[1], v[2], v[0] + 12};
        };
        if (accompanimentRests(b, false)) continue;
        switch (plan_.figure) {
            case Figure::Arpeggio16: {
                static const int order[16] = {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0, 2, 1, 3};
                for (int s = 0; s < 16; ++s) play(s, 1, arpAt(s)[static_cast<size_t>(order[s])], s % 4 == 0 ? 84 : 64);
                break;
            }
            case Figure::Arpeggio8: {
                static const int order[8] = {0, 1, 2, 3, 2, 1, 2, 1};
                for (int s = 0; s < 16; s += 2)
                    play(s, 2, arpAt(s)[static_cast<size_t>(order[s / 2])], s % 8 == 0 ? 86 : 70);
                break;
            }
            case Figure::Stabs:
                for (int s : {2, 6, 10, 14})
                    for (int key : voicingAt(s)) play(s, 1, key, s == 14 ? 86 : 74);
                break;
            case Figure::PowerChords: {
                static const char* rhythm = "x.xxx.xxx.xxx.x.";
                for (int s = 0; s < 16; ++s) {
                    if (rhythm[s] != 'x') continue;
                    int root = voicingAt(s)[0] % 12 + 40;
                    if (root > 47) root -= 12;
                    bool accent = s % 4 == 0;
                    for (int key : {root, root + 7, root + 12}) play(s, accent ? 2 : 1, key, accent ? 100 : 76);
                }
                break;
            }
            case Figure::Strum: {
                static const int hits[] = {0, 3, 6, 8, 11, 14};
                for (int s : hits)
                    for (size_t i = 0; i < voicingAt(s).size(); ++i) {
                        figure_.note(start + static_cast<std::uint32_t>(s) * kStep + static_cast<std::uint32_t>(i) * 12,
                                     2 * kStep, kFigure, voicingAt(s)[i], humanise(s == 0 ? 90 : 72));
                    }
                break;
            }
            case Figure::Broken: {
                static const int order[8] = {0, 2, 1, 2, 3, 2, 1, 2};
                if (compound_) {
                    // In 6/8 it rocks, a quarter and an eighth to each beat: no
                    // busier than in common time.
                    static const int lilt[4][2] = {{0, 4}, {4, 2}, {6, 4}, {10, 2}};
                    static const int tones[4] = {0, 2, 3, 1};
                    for (int n = 0; n < 4; ++n)
                        play(lilt[n][0], lilt[n][1],
                             arpAt(lilt[n][0])[static_cast<size_t>(tones[n])] - (n == 0 ? 12 : 0),
                             n == 0   ? 70
                             : n == 2 ? 60
                                      : 54);
                    break;
                }
                for (int s = 0; s < 16; s += 2)
                    play(s, 4, arpAt(s)[static_cast<size_t>(order[s / 2])] - (s == 0 ? 12 : 0), s == 0 ? 70 : 54);
                break;
            }
        }
    }
}

bool Composer::accompanimentRests(int bar, bool pad) const {
    if (bar < 0 || bar >= static_cast<int>(chordOfBar_.size())) return false;
    const Section& section = sectionAt(bar);
    const int in = bar - section.firstBar;
    switch (section.letter) {
        case 'T': return true;
        case 'D': return in < 4;
        case 'C': return in < 2;
        case 'I': return !pad && in < 2;
        default: break;
    }
    return !pad && calm() && (bar % 2 == 1 || bar >= calmKitEnd_);
}

// ---- Melody --------------------------------------------------------------------------

// The track's own one-bar melody rhythms, drawn once from its seed: each starts
// on the downbeat and fills the bar with lengths its density allows, the odd
// sixteenth left as a breath.
const std::vector<Rhythm>& Composer::rhythmsFor(int density) {
    density = std::clamp(density, 0, 2);
    std::vector<Rhythm>& cells = rhythms_[density];
    if (!cells.empty()) return cells;
    static const std::vector<int> lengths[3] = {{2, 4, 4, 6, 8}, {2, 2, 3, 4, 4, 6}, {1, 2, 2, 2, 3, 4}};
    Random rnd(plan_.seed * 7919 + static_cast<std::uint64_t>(density) * 104729 + 17);
    const std::vector<int>& choice = lengths[density];
    // In 6/8 each beat takes one of the lilt's figures, or a bar is one long
    // note: with beats half as long, about as few notes a second as in 4/4.
    static const std::vector<std::vector<int>> lilts[3] = {
        {{6}, {6}, {12}, {4, 2}}, {{4, 2}, {6}, {6}, {2, 4}, {12}}, {{2, 2, 2}, {1, 1, 2, 2}, {3, 1, 2}, {4, 2}}};
    for (int c = 0; c < 6 && compound_; ++c) {
        Rhythm cell;
        for (int step = 0; step < grid_.bar;) {
            const std::vector<int>& lilt =
                lilts[density][static_cast<size_t>(rnd.below(static_cast<int>(lilts[density].size())))];
            if (lilt.front() > grid_.bar - step) continue;
            for (int length : lilt) {
                // A rest now and then, never on the downbeat nor at the bar's end.
                if (!(step > 0 && step + length < grid_.bar && rnd.chance(0.12f))) cell.push_back({step, length});
                step += length;
            }
        }
        cells.push_back(cell);
    }
    for (int c = 0; c < 6 && !compound_; ++c) {
        Rhythm cell;
        int step = 0;
        while (step < 16) {
            int length = std::min(choice[static_cast<size_t>(rnd.below(static_cast<int>(choice.size())))], 16 - step);
            // A rest now and then, never on the downbeat.
            if (step > 0 && step + length < 16 && rnd.chance(0.12f)) {
                step += length;
                continue;
            }
            cell.push_back({step, length});
            step += length;
        }
        cells.push_back(cell);
    }
    return cells;
}

// A two-bar motif: two rhythm cells and a contour of small steps with the odd leap.
std::vector<MotifNote> Composer::makeMotif(Random& rnd, int density) {
    const std::vector<Rhythm>& cells = rhythmsFor(density);
    const Rhythm& first = cells[static_cast<size_t>(rnd.below(static_cast<int>(cells.size())))];
    const Rhythm& second = cells[static_cast<size_t>(rnd.below(static_cast<int>(cells.size())))];
    static const int moves[] = {-2, -1, -1, 1, 1, 2, 0, 3, -3, 1, -1, 4};
    std::vector<MotifNote> motif;
    int direction = rnd.chance(0.5f) ? 1 : -1;
    for (int bar = 0; bar < 2; ++bar)
        for (auto [step, length] : bar == 0 ? first : second) {
            int move = motif.empty() ? 0 : moves[rnd.below(12)] * direction;
            if (rnd.chance(0.25f)) direction = -direction;
            motif.push_back({step + bar * grid_.bar, length, move});
        }
    // The motif closes on a held note.
    MotifNote& last = motif.back();
    last.length = 2 * grid_.bar - last.step;
    return motif;
}

void Composer::melodySection(const Section& section) {
    const bool chorus = section.letter == 'B';
    const bool breakdown = section.letter == 'D';
    const int density = chorus ? std::min(plan_.density + 1, 2) : breakdown ? 0 : plan_.density;
    Random motifRandom(plan_.seed * 31 + static_cast<std::uint64_t>(section.letter));
    std::vector<MotifNote> motif = makeMotif(motifRandom, density);
    std::vector<MotifNote> answer = makeMotif(motifRandom, breakdown ? 0 : plan_.density);
    // The verse and the chorus are the theme: each comes back as it was first
    // heard, or (every other time) with a new answer in its last two bars;
    // the last verse returns in full.
    const bool theme = section.letter == 'A' || section.letter == 'B';
    const int occurrence = !theme                                          ? section.occurrence
                           : section.lastOfLetter && section.letter == 'A' ? 0
                                                                           : section.occurrence % 2;
    if (theme && occurrence > 0) {
        Random develop(plan_.seed * 977 + static_cast<std::uint64_t>(section.letter) * 31 + 1);
        answer = makeMotif(develop, plan_.density);
    }
    // A varied copy of the motif: same rhythm, new second half of the contour.
    std::vector<MotifNote> variant = motif;
    for (size_t i = variant.size() / 2; i < variant.size(); ++i) variant[i].move = -variant[i].move;
    // Each time the section comes back the motif stays, so it is recognised, but
    // the rest develops: a new turn for the variant, a new answer, and the motif's
    // restatement ornamented.
    std::vector<MotifNote> restated = motif;
    if (!theme && occurrence > 0) {
        Random develop(plan_.seed * 977 + static_cast<std::uint64_t>(section.letter) * 31 +
                       static_cast<std::uint64_t>(section.occurrence));
        answer = makeMotif(develop, breakdown ? 0 : plan_.density);
        static const int turns[] = {-2, -1, 1, 2, 3, -3};
        for (size_t i = variant.size() / 2; i < variant.size(); ++i) variant[i].move = turns[develop.below(6)];
        restated.clear();
        for (const MotifNote& note : motif) {
            // A long note becomes a note and a neighbour that leads back.
            if (note.length >= 4 && note.step + note.length < 2 * grid_.bar && develop.chance(0.7f)) {
                int neighbour = develop.chance(0.5f) ? 1 : -1;
                restated.push_back({note.step, note.length / 2, note.move});
                restated.push_back({note.step + note.length / 2, note.length - note.length / 2, neighbour});
                restated.push_back({-1, 0, -neighbour});  // carried into the next note's move
            } else {
                restated.push_back(note);
            }
        }
        // Fold the carried moves into the notes that follow them.
        std::vector<MotifNote> folded;
        int carry = 0;
        for (const MotifNote& note : restated) {
            if (note.step < 0) {
                carry += note.move;
                continue;
            }
            folded.push_back({note.step, note.length, note.move + carry});
            carry = 0;
        }
        restated = folded;
    }

    const int low = chorus ? 0 : -3, high = chorus ? 11 : 8;
    // Each return starts from another step, so the motif is heard anew.
    static const int startLift[4] = {0, 2, -1, 3};
    int current = (chorus ? 4 : 2) + startLift[theme ? 0 : occurrence % 4];
    // From the third return on, a line that is not the theme also sits a third higher.
    const int shift = !theme && occurrence % 4 >= 2 ? 2 : 0;
    const int velocity = chorus ? 100 : breakdown ? 80 : 90;
    std::uint32_t sectionStart = static_cast<std::uint32_t>(section.firstBar) * barTicks_;
    const std::vector<MotifNote>* phrases[4] = {&motif, &restated, &variant, &answer};
    // Each two-bar phrase swells to its middle and falls away; over the
    // section the third phrase is the peak and the cadence the softest.
    static const int phraseLift[4] = {-2, 0, 5, -3};
    Random touch(plan_.seed * 53 + static_cast<std::uint64_t>(section.firstBar));
    for (int phrase = 0; phrase < 4 && phrase * 2 < section.bars; ++phrase) {
        // The breakdown sings only every other phrase: the rest is space.
        if (breakdown && phrase % 2 == 1) continue;
        const std::vector<MotifNote>& notes = *phrases[phrase];
        const bool cadence = phrase == 3;
        for (size_t n = 0; n < notes.size(); ++n) {
            const MotifNote& note = notes[n];
            int bar = section.firstBar + phrase * 2 + note.step / grid_.bar;
            int chord = chordAt(bar, note.step % grid_.bar);
            int next = current + note.move;
            if (next > high || next < low) next = current - note.move;
            // Strong beats land on a tone of the chord beneath.
            if (note.step % grid_.half == 0) {
                int best = next, bestDistance = 99;
                for (int tone : chordTones(chord))
                    for (int octave = -2; octave <= 2; ++octave) {
                        int candidate = tone + 7 * octave;
                        if (std::abs(candidate - next) < bestDistance && candidate >= low && candidate <= high) {
                            best = candidate;
                            bestDistance = std::abs(candidate - next);
                        }
                    }
                next = best;
            }
            // The section's last note comes home to the chord's root, or to its third the
            // first time round.
            if (cadence && n + 1 == notes.size()) {
                int target = chord + (occurrence % 2 == 0 && section.letter != 'B' ? 2 : 0);
                while (target - next > 3) target -= 7;
                while (next - target > 3) target += 7;
                next = target;
            }
            current = next;
            std::uint32_t tick = sectionStart + static_cast<std::uint32_t>(phrase * 2 * grid_.bar + note.step) * kStep;
            std::uint32_t length = static_cast<std::uint32_t>(note.length) * kStep;
            int accent = note.step % grid_.beat == 0 ? 6 : 0;
            const double along = (note.step + note.length * 0.5) / (2.0 * grid_.bar);
            // The calm piece shapes its phrases more gently.
            const int depth = plan_.density == 0 ? 2 : 1;
            const int swell =
                static_cast<int>(std::lround(10 * std::sin(std::numbers::pi * along))) / depth - 5 / depth;
            leadNote(
                tick, length - kStep / 4, keyOf(current + shift),
                std::clamp(velocity + accent + swell + phraseLift[phrase] / depth - 4 + touch.below(5) - 2, 1, 127));
            // Later choruses gain a harmony a third below.
            if (chorus && (section.occurrence > 0 || section.last))
                counter_.note(tick, length - kStep / 4, kCounter, keyOf(current + shift - 2), humanise(velocity - 22));
        }
    }
}

// Long notes over the chords, two a bar, moving by small steps.
void Composer::bridgeLine(const Section& section, bool leadSings) {
    int current = 4;
    for (int i = 0; i < section.bars; ++i) {
        int bar = section.firstBar + i;
        int chord = chordOfBar_[static_cast<size_t>(bar)];
        // The second four bars answer the first a third higher.
        if (i == 4) current += 2;
        for (int half = 0; half < 2; ++half) {
            int best = current, bestDistance = 99;
            for (int tone : chordTones(chord))
                for (int octave = -1; octave <= 2; ++octave) {
                    int candidate = tone + 7 * octave;
                    int distance = std::abs(candidate - current - (half ? 1 : -1));
                    if (candidate >= 0 && candidate <= 10 && distance < bestDistance && candidate != current) {
                        best = candidate;
                        bestDistance = distance;
                    }
                }
            current = best;
            const std::uint32_t halfTicks = static_cast<std::uint32_t>(grid_.half) * kStep;
            std::uint32_t tick =
                static_cast<std::uint32_t>(bar) * barTicks_ + static_cast<std::uint32_t>(half) * halfTicks;
            const int swell = i % 2 == 0 ? half * 6 : 6 - half * 8;
            if (leadSings) {
                leadNote(tick, halfTicks - 30, keyOf(current), humanise(84 + swell));
                counter_.note(tick, halfTicks - 30, kCounter, keyOf(current - 2), humanise(72));
            } else {
                counter_.note(tick, halfTicks - 30, kCounter, keyOf(current), humanise(80 + swell));
            }
        }
    }
}

// Long notes through the chord tones, one a bar, moving in one direction:
// the intro's last bars lead in, the build climbs to the last chorus.
void Composer::leadLine(int firstBar, int bars, int from, int direction, int velocity) {
    int current = from;
    for (int i = 0; i < bars; ++i) {
        int bar = firstBar + i, chord = chordAt(bar, 0);
        int best = current, bestDistance = 99;
        for (int tone : chordTones(chord))
            for (int octave = -1; octave <= 2; ++octave) {
                int candidate = tone + 7 * octave;
                int distance = (candidate - current) * direction;
                if (i > 0 && distance <= 0) continue;
                if (candidate >= -2 && candidate <= 11 && std::abs(distance) < bestDistance) {
                    best = candidate;
                    bestDistance = std::abs(distance);
                }
            }
        current = best;
        leadNote(static_cast<std::uint32_t>(bar) * barTicks_, barTicks_ - 40, keyOf(current),
                 humanise(velocity + i * 5));
    }
}

void Composer::writeMelody() {
    for (const Section& s : sections_) {
        if (s.letter == 'A' || s.letter == 'B' || s.letter == 'D') melodySection(s);
        if (s.letter == 'C') bridgeLine(s, true);
        if (s.letter == 'I') {
            bridgeLine(s, false);
            // The calm piece's lead sings from the start; the others' leads come in at its end.
            const int leadBars = plan_.density == 0 ? s.bars : 2;
            leadLine(s.firstBar + s.bars - leadBars, leadBars, 4, -1, 70);
        }
        if (s.letter == 'E') leadLine(s.firstBar, s.bars, 0, 1, 76);
        if (s.letter == 'T') leadLine(s.firstBar, s.bars, 4, 1, 84);
    }
}

// Expression (CC11) on every part, beat by beat: the level of each section,
// the closing bars easing off into the turnaround, and the opening downbeat
// swelling in rather than striking, so the loop comes round without a jolt.
void Composer::writeExpression(const std::vector<MidiTrack*>& parts, const std::vector<int>& channels) {
    const int bars = static_cast<int>(chordOfBar_.size());
    // The level moves four times a bar, whatever the metre.
    const int pulse = grid_.bar / 4, half = grid_.half;
    const int closingBeats = 16;
    int previous = -1;
    for (int bar = 0; bar < bars; ++bar) {
        const Section& section = sectionAt(bar);
        for (int sixteenth = 0; sixteenth < grid_.bar; ++sixteenth) {
            const int beat = sixteenth / pulse;
            const int fromEnd = (bars - bar) * 4 - beat;  // beats left, this one included
            if (sixteenth % pulse != 0 && !(bar == 0 && sixteenth < half)) continue;
            double db = sectionDb(section, bar - section.firstBar, beat) * plan_.arc;
            if (fromEnd <= closingBeats) db -= kTurnaroundDb * (closingBeats - fromEnd + 1) / closingBeats;
            if (bar == 0 && sixteenth < half) db -= kOpeningSwellDb * (half - sixteenth) / half;
            const int expression = static_cast<int>(std::lround(127 * std::pow(10.0, db / 40)));
            if (expression == previous) continue;
            previous = expression;
            const std::uint32_t tick =
                static_cast<std::uint32_t>(bar) * barTicks_ + static_cast<std::uint32_t>(sixteenth) * kStep;
            for (size_t p = 0; p < parts.size(); ++p) parts[p]->control(tick, channels[p], 11, expression);
        }
    }
}

// Key signature from the tonic and scale, as sharps (positive) or flats (negative).
int keySignatureOf(int tonic, Scale scale) {
    static const int majorSharps[12] = {0, -5, 2, -3, 4, -1, 6, 1, -4, 3, -2, 5};
    int shift = scale == Scale::Major ? 0 : scale == Scale::Dorian ? 10 : scale == Scale::Phrygian ? 8 : 3;
    return majorSharps[(tonic % 12 + shift) % 12];
}

std::vector<MidiTrack> Composer::run() {
    planChords();
    const Instruments& in = plan_.instruments;
    setUp(lead_, kLead, in.lead, kLeadDb, 64, "Melody");
    setUp(counter_, kCounter, in.counter, kCounterDb, 84, "Counter melody");
    setUp(pad_, kPad, in.pad, kPadDb, 44, "Chords");
    setUp(figure_, kFigure, in.figure, kFigureDb, 30, "Accompaniment");
    setUp(bass_, kBass, in.bass, kBassDb, 64, "Bass");
    setUp(drums_, kDrums, 0, kDrumsDb, 64, "Drums");

    writeDrums();
    writeBass();
    writePadAndFigure();
    writeMelody();

    const std::uint32_t end = static_cast<std::uint32_t>(chordOfBar_.size()) * barTicks_;
    if (const int keyChange = keyChangeBarOf(plan_); keyChange >= 0)
        for (MidiTrack* part : {&lead_, &counter_, &pad_, &figure_, &bass_})
            part->transpose(static_cast<std::uint32_t>(keyChange) * barTicks_, kKeyChangeSemitones, kDrums);
    writeExpression({&lead_, &counter_, &pad_, &figure_, &bass_, &drums_},
                    {kLead, kCounter, kPad, kFigure, kBass, kDrums});
    MidiTrack tempo;
    tempo.name(plan_.title);
    // A 6/8 bar is three quarters, its beat a dotted quarter (36 MIDI clocks).
    if (compound_)
        tempo.timeSignature(0, 6, 3, 36);
    else
        tempo.timeSignature(0, 4, 2);
    tempo.keySignature(0, keySignatureOf(plan_.tonic, plan_.scale), plan_.scale != Scale::Major);
    tempo.tempo(0, compound_ ? plan_.bpm * 1.5 : plan_.bpm);
    // The plan of sections, for whoever reads the file: one marker each, its letter.
    int markedBar = 0;
    for (const char* c = plan_.form; *c; ++c) {
        tempo.marker(static_cast<std::uint32_t>(markedBar) * barTicks_, std::string(1, *c));
        if (*c != kKeyChange) markedBar += barsOf(*c);
    }
    lead_.scaleVelocities(velocityScale_[kLead]);
    counter_.scaleVelocities(velocityScale_[kCounter]);
    pad_.scaleVelocities(velocityScale_[kPad]);
    figure_.scaleVelocities(velocityScale_[kFigure]);
    bass_.scaleVelocities(velocityScale_[kBass]);
    drums_.scaleVelocities(velocityScale_[kDrums]);
    std::vector<MidiTrack> tracks{tempo, lead_, counter_, pad_, figure_, bass_, drums_};
    for (MidiTrack& t : tracks) t.endAt(end);
    return tracks;
}

std::string Composer::shapeFault() const {
    const int bars = static_cast<int>(chordOfBar_.size());
    using Bar = std::vector<std::array<std::uint32_t, 3>>;
    std::set<Bar> phrases, heard;
    int slots = 0, sounding = 0, repeated = 0;
    for (int at = 0; at + 4 <= bars; at += 4) {
        Bar phrase;
        for (int b = at; b < at + 4; ++b) {
            if (static_cast<size_t>(b) < leadBars_.size())
                for (auto note : leadBars_[static_cast<size_t>(b)])
                    phrase.push_back({note[0] + static_cast<std::uint32_t>(b - at) * barTicks_, note[1], note[2]});
        }
        if (phrase.empty()) continue;
        ++slots;
        phrases.insert(phrase);
    }
    for (const Bar& bar : leadBars_) {
        if (bar.empty()) continue;
        Bar sorted = bar;
        std::sort(sorted.begin(), sorted.end());
        ++sounding;
        repeated += !heard.insert(sorted).second;
    }
    const size_t wanted = std::min<size_t>(kLeastPhrases, static_cast<size_t>(slots));
    if (phrases.size() < wanted)
        return std::to_string(phrases.size()) + " distinct four-bar lead phrases in " + std::to_string(slots) +
               ", wanted " + std::to_string(wanted);
    if (sounding == 0 || repeated < kLeastRepeatedBars * sounding)
        return std::to_string(repeated) + " of " + std::to_string(sounding) + " lead bars repeat an earlier bar";
    const std::string form = plan_.form;
    if (form.find_first_not_of("IABCDET+") != std::string::npos)
        return "form " + form + " has a letter the composer does not know";
    const size_t firstChorus = form.find('B');
    if (firstChorus == std::string::npos || form.find('A') > firstChorus ||
        form.find('A', firstChorus) == std::string::npos)
        return "form " + form + " does not state its verse, contrast it with a chorus and bring the verse back";
    if (plan_.density > 0)
        for (int bar = 0; bar < bars; ++bar)
            if (sectionAt(bar).letter == 'B' && chordAt(bar, 0) == chordAt(bar, grid_.half))
                return "chorus bar " + std::to_string(bar) + " holds one chord";
    return "";
}

}  // namespace

double lengthInSeconds(const SongPlan& plan) {
    const Grid grid = gridOf(plan.meter);
    return totalBars(plan) * (grid.bar / grid.beat) * 60.0 / plan.bpm;
}

// "" when the plan's parts can play in its metre: 6/8 is known to the calm
// styles only, and the percussion pattern fills one bar.
std::string meterFault(const SongPlan& plan) {
    const Grid grid = gridOf(plan.meter);
    if (std::string(plan.percussion.pattern).size() != static_cast<size_t>(grid.bar))
        return std::string(plan.file()) + ": its percussion pattern is not one bar long";
    if (plan.meter == Meter::Compound &&
        (plan.groove != Groove::Ballad || plan.bass != BassStyle::Long || plan.figure != Figure::Broken))
        return std::string(plan.file()) + ": 6/8 is for the Ballad groove, the Long bass and the Broken figure";
    return "";
}

std::vector<MidiTrack> compose(const SongPlan& plan) {
    double seconds = lengthInSeconds(plan);
    if (seconds < kShortestSeconds || seconds > kLongestSeconds)
        throw std::runtime_error("track length out of range: " + std::to_string(seconds));
    if (std::string fault = meterFault(plan); !fault.empty()) throw std::runtime_error(fault);
    Composer composer(plan);
    std::vector<MidiTrack> tracks = composer.run();
    if (std::string fault = composer.shapeFault(); !fault.empty()) throw std::runtime_error(fault);
    return tracks;
}

}  // namespace datagen
