/*
 * Parses a Standard MIDI File held in memory and derives from it the playing time, a bar-by-bar
 * text of lead and drum notes, and a copy with chosen channels silenced. One walker checks the
 * chunk structure and hands events to a visitor, and each public function is a visitor plus the
 * arithmetic after it. Tracks are walked one after another, each from tick 0, so visitors see time
 * jump back and must merge or sort by tick themselves.
 */
#include "midi_file.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

namespace audiocheck {

namespace {

// Big-endian read of up to four bytes, so 01 E0 gives 480. There is no bounds check: the caller
// must know the bytes exist.
uint32_t be(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | b[at + static_cast<size_t>(i)];
    return v;
}

// Calls `event` for every event of every track with its absolute tick, its
// status and the offset of its data; false when the file is malformed.
using EventVisitor = std::function<void(uint32_t tick, uint8_t status, size_t data, size_t length)>;

bool walk(const std::vector<uint8_t>& b, int& division, const EventVisitor& event) {
    if (b.size() < 14 || be(b, 0, 4) != 0x4D546864) return false;
    const int tracks = static_cast<int>(be(b, 10, 2));
    division = static_cast<int>(be(b, 12, 2));
    // With the top bit set the field counts SMPTE frames, not ticks per quarter note, and the tick
    // arithmetic below would not hold.
    if (division <= 0 || division & 0x8000) return false;
    size_t at = 8 + be(b, 4, 4);
    for (int t = 0; t < tracks; ++t) {
        if (at + 8 > b.size() || be(b, at, 4) != 0x4D54726B) return false;
        const size_t end = at + 8 + be(b, at + 4, 4);
        if (end > b.size()) return false;
        size_t p = at + 8;
        uint32_t tick = 0;
        uint8_t running = 0;
        // Seven bits a byte, high bit set on all but the last: 81 48 is 1 * 128 + 72 = 200. Fails
        // if the track ends first or a fourth byte still continues.
        auto varLen = [&](uint32_t& v) {
            v = 0;
            for (int i = 0; i < 4 && p < end; ++i) {
                v = v << 7 | (b[p] & 0x7F);
                if (!(b[p++] & 0x80)) return true;
            }
            return false;
        };
        while (p < end) {
            uint32_t delta = 0;
            if (!varLen(delta)) return false;
            tick += delta;
            if (p >= end) return false;
            uint8_t status = b[p];
            if (status & 0x80) {
                ++p;
            } else {
                // Running status: this byte is already data, so p stays put. With no status to
                // reuse, running is 0 and the check below rejects the file.
                status = running;
            }
            if (status == 0xFF || status == 0xF0 || status == 0xF7) {
                uint8_t type = 0;
                if (status == 0xFF) type = b[p++];
                uint32_t length = 0;
                if (!varLen(length) || p + length > end) return false;
                event(tick, status == 0xFF ? type : status, p, length);
                p += length;
                if (status == 0xFF) running = 0;
                continue;
            }
            if (!(status & 0x80)) return false;
            running = status;
            // The mask matches both 0xC0 (program change) and 0xD0 (channel pressure), which carry
            // one data byte.
            const size_t length = (status & 0xE0) == 0xC0 ? 1 : 2;
            if (p + length > end) return false;
            event(tick, status, p, length);
            p += length;
        }
        event(tick, 0, p, 0);  // the track's end
        at = end;
    }
    return true;
}

}  // namespace

std::optional<MidiTiming> timingOf(const std::vector<uint8_t>& midi) {
    // Keyed by tick, so changes from different tracks merge in time order. 500000 microseconds a
    // quarter is MIDI's default of 120 bpm, replaced by a tempo event at tick 0.
    std::map<uint32_t, uint32_t> tempo{{0, 500000}};
    uint32_t endTick = 0;
    int numerator = 4, denominatorPower = 2;
    bool metreSeen = false;
    int division = 0;
    const bool ok = walk(midi, division, [&](uint32_t tick, uint8_t status, size_t data, size_t length) {
        endTick = std::max(endTick, tick);
        // Meta events are reported with their type: 0x51 tempo, 0x58 metre.
        if (status == 0x51 && length == 3) tempo[tick] = be(midi, data, 3);
        if (status == 0x58 && length >= 2 && !metreSeen) {
            numerator = midi[data];
            denominatorPower = midi[data + 1];
            metreSeen = true;
        }
    });
    if (!ok) return std::nullopt;
    MidiTiming timing;
    uint32_t last = 0, usPerQuarter = tempo.begin()->second;
    for (auto [tick, us] : tempo) {
        if (tick >= endTick) break;
        // At 480 ticks a quarter, 960 ticks at 500000 and then 480 at 250000 add up to 1.0 + 0.25
        // seconds.
        timing.seconds += static_cast<double>(tick - last) / division * usPerQuarter / 1e6;
        last = tick;
        usPerQuarter = us;
    }
    timing.seconds += static_cast<double>(endTick - last) / division * usPerQuarter / 1e6;
    // The denominator is stored as a power of two: 6/8 arrives as 6 and 3, giving 6 * 4 / 8 = 3
    // quarters.
    const double quartersPerBar = numerator * 4.0 / (1 << denominatorPower);
    timing.barSeconds = quartersPerBar * tempo.begin()->second / 1e6;
    if (tempo.count(0)) timing.barSeconds = quartersPerBar * tempo.at(0) / 1e6;
    return timing;
}

BarContents barContents(const std::vector<uint8_t>& midi, int leadChannel, int drumChannel) {
    struct Hit {
        uint32_t tick, length;
        int key;
    };
    std::vector<Hit> lead, drums;
    // Indices, unlike pointers, survive the growth of `lead`; sorting must wait until the walk is
    // over.
    std::map<int, size_t> open;  // lead key -> its note in `lead`
    int numerator = 4, denominatorPower = 2, division = 0;
    bool metreSeen = false;
    uint32_t endTick = 0;
    BarContents out;
    walk(midi, division, [&](uint32_t tick, uint8_t status, size_t data, size_t length) {
        endTick = std::max(endTick, tick);
        if (status == 0x58 && length >= 2 && !metreSeen) {
            numerator = midi[data];
            denominatorPower = midi[data + 1];
            metreSeen = true;
        }
        if (status < 0x80 || length != 2) return;
        const int channel = status & 0x0F, type = status & 0xF0, key = midi[data], velocity = midi[data + 1];
        // A note-on with velocity 0 is a note-off by MIDI convention.
        const bool on = type == 0x90 && velocity > 0, off = type == 0x80 || (type == 0x90 && velocity == 0);
        if (on) ++out.notes;
        if (channel == drumChannel && on) drums.push_back({tick, 0, key});
        if (channel != leadChannel) return;
        if (on) {
            open[key] = lead.size();
            lead.push_back({tick, 0, key});
        } else if (off && open.count(key)) {
            lead[open[key]].length = tick - lead[open[key]].tick;
            open.erase(key);
        }
    });
    const uint32_t bar = static_cast<uint32_t>(division * numerator * 4 / (1 << denominatorPower));
    if (bar == 0) return out;
    // Rounds up, so a partly filled last bar counts.
    const size_t bars = (endTick + bar - 1) / bar;
    out.lead.assign(bars, "");
    out.drums.assign(bars, "");
    auto describe = [&](std::vector<Hit>& hits, std::vector<std::string>& into, bool lengths) {
        std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.tick != b.tick ? a.tick < b.tick : a.key < b.key; });
        for (const Hit& h : hits) {
            // A note starting exactly at an end tick on a bar line falls past the last bar.
            if (h.tick / bar >= bars) continue;
            char note[48];
            if (lengths) {
                std::snprintf(note, sizeof note, "%u:%d:%u ", h.tick % bar, h.key, h.length);
            } else {
                std::snprintf(note, sizeof note, "%u:%d ", h.tick % bar, h.key);
            }
            into[h.tick / bar].append(note);
        }
    };
    describe(lead, out.lead, true);
    describe(drums, out.drums, false);
    return out;
}

std::vector<uint8_t> onlyChannels(const std::vector<uint8_t>& midi, uint16_t keep) {
    std::vector<uint8_t> out = midi;
    int division = 0;
    walk(midi, division, [&](uint32_t, uint8_t status, size_t data, size_t length) {
        // Zeroing the velocity, rather than removing the event, keeps chunk lengths, delta times
        // and running status intact. Bit n of `keep` stands for channel n.
        if ((status & 0xF0) == 0x90 && length == 2 && !(keep >> (status & 0x0F) & 1)) out[data + 1] = 0;
    });
    return out;
}

}  // namespace audiocheck
