/*
 * Reads a MIDI file as a score: how long a play and a bar last, what each bar plays as text, and a
 * copy with unwanted channels silenced. Everything rests on walking the events with
 * forEachMidiEvent. Opening gathers tempo and metre on the way, and one bar length drawn from it
 * holds for the whole file, even if the metre changes later.
 */
#include "track_score.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "media/midi_check.h"
#include "midi/midi_reader.h"

namespace audiocheck {

namespace {

constexpr uint32_t kDefaultMicrosecondsPerQuarter = 500000;
// The meta event that names a place in the music: the composer marks each section.
constexpr uint8_t kMidiMarker = 0x06;

// The tempo at the first tick (the last one given there) and the first metre
// the file gives, 4/4 without one.
struct Opening {
    uint32_t microsecondsPerQuarter = kDefaultMicrosecondsPerQuarter;
    int numerator = 4, denominatorPower = 2;
    bool metreSeen = false;

    void see(const MidiEvent& e) {
        if (e.status != kMidiMeta) return;
        if (e.type == kMidiTempo && e.length == 3 && e.tick == 0)
            microsecondsPerQuarter = uint32_t(e.data[0]) << 16 | uint32_t(e.data[1]) << 8 | e.data[2];
        if (e.type == kMidiTimeSignature && e.length >= 2 && !metreSeen) {
            numerator = e.data[0];
            denominatorPower = e.data[1];
            metreSeen = true;
        }
    }
    // 6/8 is stored as numerator 6 and power 3, which gives 6 * 4 / 8 = 3 quarters.
    double quartersPerBar() const { return numerator * 4.0 / (1 << denominatorPower); }
};

// Ticks a quarter; 0 for a file that has none (no header, SMPTE frames).
int ticksPerQuarter(const std::vector<uint8_t>& midi) {
    const std::optional<MidiHeader> header = readMidiHeader(midi.data(), midi.size());
    return header && !(header->division & kMidiSmpteDivision) ? header->division : 0;
}

}  // namespace

std::optional<MidiTiming> timingOf(const std::vector<uint8_t>& midi) {
    std::string why;
    if (!checkMidiFile(midi.data(), midi.size(), why) || ticksPerQuarter(midi) == 0) return std::nullopt;
    const std::optional<double> seconds = midiPlaySeconds(midi.data(), midi.size());
    if (!seconds) return std::nullopt;
    Opening opening;
    forEachMidiEvent(midi.data(), midi.size(), [&](const MidiEvent& e) { opening.see(e); });
    return MidiTiming{*seconds, opening.quartersPerBar() * opening.microsecondsPerQuarter / 1e6};
}

BarContents barContents(const std::vector<uint8_t>& midi, int leadChannel, int drumChannel,
                        uint16_t accompanimentChannels) {
    struct Hit {
        uint64_t tick, length;
        int key;
    };
    std::vector<Hit> lead, drums;
    std::vector<uint64_t> accompaniment;
    std::vector<std::pair<std::string, uint64_t>> markers;
    std::map<int, size_t> open;  // lead key -> its note in `lead`
    Opening opening;
    BarContents out;
    const uint64_t endTick = forEachMidiEvent(midi.data(), midi.size(), [&](const MidiEvent& e) {
        opening.see(e);
        if (e.status == kMidiMeta && e.type == kMidiMarker)
            markers.emplace_back(std::string(reinterpret_cast<const char*>(e.data), e.length), e.tick);
        // Leaves only channel messages with two data bytes, so data[1] can be read below. Markers
        // have to be picked up before this.
        if (e.status >= kMidiSysEx || e.length != 2) return;
        const int channel = e.status & 0x0F, type = e.status & 0xF0, key = e.data[0], velocity = e.data[1];
        const bool on = type == kMidiNoteOn && velocity > 0;
        const bool off = type == kMidiNoteOff || (type == kMidiNoteOn && velocity == 0);
        if (on) ++out.notes;
        if (on && (accompanimentChannels >> channel & 1)) accompaniment.push_back(e.tick);
        if (channel == drumChannel && on) drums.push_back({e.tick, 0, key});
        if (channel != leadChannel) return;
        if (on) {
            // An index stays valid while lead grows. A key struck again before its release takes
            // over the entry, and the earlier note keeps length 0.
            open[key] = lead.size();
            lead.push_back({e.tick, 0, key});
        } else if (off && open.count(key)) {
            lead[open[key]].length = e.tick - lead[open[key]].tick;
            open.erase(key);
        }
    });
    // 480 ticks a quarter in 3/4 make 1440. Zero would break the divisions below, so the function
    // then returns with the notes counted but the bar lists empty.
    const auto bar = static_cast<uint64_t>(ticksPerQuarter(midi) * opening.quartersPerBar());
    if (bar == 0) return out;
    // Rounds up: with bars of 1920 ticks, an end at 7680 gives 4 bars and one at 7681 gives 5.
    const size_t bars = (endTick + bar - 1) / bar;
    out.lead.assign(bars, "");
    out.drums.assign(bars, "");
    out.accompanied.assign(bars, false);
    for (uint64_t tick : accompaniment)
        if (tick / bar < bars) out.accompanied[tick / bar] = true;
    std::stable_sort(markers.begin(), markers.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    // The index is not limited to bars: a marker at tick 7680 in that example gets 4, one past the
    // last bar.
    for (const auto& [text, tick] : markers) out.sections.emplace_back(text, static_cast<size_t>(tick / bar));
    auto describe = [&](std::vector<Hit>& hits, std::vector<std::string>& into, bool lengths) {
        // Sorting by key within a tick gives a chord the same text whatever its order in the file.
        std::sort(hits.begin(), hits.end(),
                  [](const Hit& a, const Hit& b) { return a.tick != b.tick ? a.tick < b.tick : a.key < b.key; });
        for (const Hit& h : hits) {
            if (h.tick / bar >= bars) continue;
            char note[64];
            if (lengths) {
                // Positions count from the bar line, so equal bars give equal text. With bars of
                // 1920, key 60 at tick 2400 held for 240 becomes "480:60:240 " in bar 1. A note
                // held across a bar line appears only where it starts.
                std::snprintf(note, sizeof note, "%llu:%d:%llu ", static_cast<unsigned long long>(h.tick % bar), h.key,
                              static_cast<unsigned long long>(h.length));
            } else {
                std::snprintf(note, sizeof note, "%llu:%d ", static_cast<unsigned long long>(h.tick % bar), h.key);
            }
            into[h.tick / bar].append(note);
        }
    };
    describe(lead, out.lead, true);
    describe(drums, out.drums, false);
    return out;
}

double repeatedBarShare(const std::vector<std::string>& bars) {
    std::set<std::string> heard;
    size_t sounding = 0, repeated = 0;
    for (const std::string& b : bars) {
        if (b.empty()) continue;
        ++sounding;
        // insert reports false for a text heard before: bars A, A, rest, B, A give 2 repeats in 4
        // sounding bars, 0.5.
        repeated += !heard.insert(b).second;
    }
    return sounding ? static_cast<double>(repeated) / static_cast<double>(sounding) : 0;
}

std::vector<uint8_t> onlyChannels(const std::vector<uint8_t>& midi, uint16_t keep) {
    std::vector<uint8_t> out = midi;
    forEachMidiEvent(midi.data(), midi.size(), [&](const MidiEvent& e) {
        // e.data points into midi, so its offset finds the same velocity byte in out, and the walk
        // never reads the edited bytes.
        if ((e.status & 0xF0) == kMidiNoteOn && e.length == 2 && !(keep >> (e.status & 0x0F) & 1))
            out[static_cast<size_t>(e.data - midi.data()) + 1] = 0;
    });
    return out;
}

}  // namespace audiocheck
