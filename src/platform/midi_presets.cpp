/*
 * Reads a Standard MIDI file just far enough to tell which presets its channels choose and which
 * channels sound a note before choosing one. midiPresetUse walks the chunks, gives each track body
 * to a fresh TrackReader and gets channel messages back, stamped with a When. Tracks are read one
 * after another although they play together, so the earliest note and program change of a channel
 * are kept in a ChannelStory shared by the tracks and compared after the last one. Damaged data
 * ends its track early; what was gathered before it still counts.
 */
#include "platform/midi_presets.h"

#include <algorithm>
#include <cstring>
#include <tuple>

namespace {

constexpr uint8_t kMeta = 0xFF;
constexpr uint8_t kSysEx = 0xF0;
constexpr uint8_t kSysExContinued = 0xF7;
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kControlChange = 0xB0;
constexpr uint8_t kProgramChange = 0xC0;
constexpr uint8_t kBankSelect = 0;  // its most significant byte, as the synthesizer reads banks

// Each byte is widened before its shift: as a promoted int, p[0] << 24 would overflow from 0x80
// up.
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// When an event happens: its tick, then its track and place, the order the
// player takes events of one tick in.
using When = std::tuple<uint64_t, int, size_t>;

// The times mean something only once their flag is set. Until then they are zero, which would sort
// ahead of real events.
struct ChannelStory {
    bool noted = false, programmed = false;
    When firstNote{}, firstProgram{};
};

// Good for one pass: at_ only moves forward. It never goes beyond size_, so size_ - at_ cannot
// wrap and serves as the bound for each length.
class TrackReader {
public:
    TrackReader(const uint8_t* p, size_t size) : p_(p), size_(size) {}

    // Calls event(when, status, data1, data2) for every channel message.
    template <typename Event>
    void read(int track, Event&& event) {
        uint64_t tick = 0;
        int running = -1;
        while (at_ < size_) {
            uint32_t delta = 0;
            if (!number(delta) || at_ >= size_) return;
            tick += delta;
            uint8_t status = p_[at_];
            if (status & 0x80) {
                ++at_;
            } else if (running < 0) {
                return;
            } else {
                // Running status: this byte is already data, so at_ stays on it. After 90 3C 40
                // and a delta of 00, the bytes 3E 40 are another 0x90 message.
                status = static_cast<uint8_t>(running);
            }
            if (status == kMeta) {
                uint32_t length = 0;
                if (at_ >= size_) return;
                ++at_;  // the meta event's type
                if (!number(length) || !skip(length)) return;
                running = -1;
            } else if (status == kSysEx || status == kSysExContinued) {
                uint32_t length = 0;
                if (!number(length) || !skip(length)) return;
                running = -1;
            } else if (status > kSysEx) {
                return;
            } else {
                running = status;
                const uint8_t kind = status & 0xF0;
                const int count = kind == kProgramChange || kind == 0xD0 ? 1 : 2;
                if (size_ - at_ < static_cast<size_t>(count)) return;
                const uint8_t a = p_[at_], b = count == 2 ? p_[at_ + 1] : 0;
                if ((a | b) & 0x80) return;  // a data byte is seven bits: the track is damaged here
                event(When{tick, track, at_}, status, a, b);
                at_ += static_cast<size_t>(count);
            }
        }
    }

private:
    // Seven bits a byte, with the high bit set on all but the last: 81 48 gives 1 << 7 | 0x48 =
    // 200. A fourth byte that still asks for more is a failure, so a value stays below 2^28.
    bool number(uint32_t& value) {
        value = 0;
        for (int n = 0; n < 4 && at_ < size_; ++n) {
            const uint8_t b = p_[at_++];
            value = value << 7 | (b & 0x7F);
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    bool skip(uint32_t count) {
        if (count > size_ - at_) return false;
        at_ += count;
        return true;
    }

    const uint8_t* p_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace

MidiPreset defaultPreset(int channel) { return channel == kDrumChannel ? MidiPreset{kDrumBank, 0} : MidiPreset{0, 0}; }

MidiPresetUse midiPresetUse(const uint8_t* bytes, size_t size) {
    MidiPresetUse use;
    if (size < 14 || std::memcmp(bytes, "MThd", 4) != 0) return use;
    std::array<ChannelStory, kMidiChannels> story{};
    // Capped at size, so a huge header length leaves at just past the end and the loop below does
    // not run.
    size_t at = 8 + static_cast<size_t>(std::min<uint32_t>(be32(bytes + 4), static_cast<uint32_t>(size)));
    for (int track = 0; at <= size && size - at >= 8; ++track) {
        // A track cut short by the end of the file is read as far as it goes.
        const size_t length = std::min<size_t>(be32(bytes + at + 4), size - at - 8);
        const bool isTrack = std::memcmp(bytes + at, "MTrk", 4) == 0;
        const uint8_t* body = bytes + at + 8;
        at += 8 + length;
        if (!isTrack) continue;
        // Bank selects hold per track as they come; the file's bank for a channel is seldom changed.
        std::array<int, kMidiChannels> bank{};
        TrackReader(body, length).read(track, [&](const When& when, uint8_t status, uint8_t a, uint8_t b) {
            const int channel = status & 0x0F;
            ChannelStory& s = story[static_cast<size_t>(channel)];
            switch (status & 0xF0) {
                case kControlChange:
                    if (a == kBankSelect) bank[static_cast<size_t>(channel)] = b;
                    break;
                case kProgramChange: {
                    const int chosenBank = channel == kDrumChannel ? kDrumBank : bank[static_cast<size_t>(channel)];
                    use.chosen.push_back({chosenBank, a});
                    // A later track may hold an earlier event, so the earliest is found by When
                    // and not by order of arrival.
                    if (!s.programmed || when < s.firstProgram) s.firstProgram = when;
                    s.programmed = true;
                    break;
                }
                case kNoteOn:
                    if (b == 0) break;  // a note off
                    if (!s.noted || when < s.firstNote) s.firstNote = when;
                    s.noted = true;
                    break;
                default: break;
            }
        });
    }
    for (int c = 0; c < kMidiChannels; ++c) {
        const ChannelStory& s = story[static_cast<size_t>(c)];
        // A note at tick 0 with the first program change at tick 96 gives true; with both at tick
        // 0 in one track, whichever stands first decides.
        use.playsDefault[static_cast<size_t>(c)] = s.noted && (!s.programmed || s.firstNote < s.firstProgram);
    }
    std::sort(use.chosen.begin(), use.chosen.end());
    use.chosen.erase(std::unique(use.chosen.begin(), use.chosen.end()), use.chosen.end());
    return use;
}
