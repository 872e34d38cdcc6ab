#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// A preset of a General MIDI SoundFont: the drum kits are in bank 128.
struct MidiPreset {
    int bank = 0;
    int program = 0;
    auto operator<=>(const MidiPreset&) const = default;
};

constexpr int kMidiChannels = 16;
constexpr int kDrumChannel = 9;
constexpr int kDrumBank = 128;

// The preset a channel plays before the file chooses one.
MidiPreset defaultPreset(int channel);

// What a standard MIDI file asks the synthesizer to play with, so that the
// samples can be brought in before it plays rather than while it plays.
struct MidiPresetUse {
    // Every preset a program change chooses, once each, in order.
    std::vector<MidiPreset> chosen;
    // Channels that sound a note before any program change: they play their default preset.
    std::array<bool, kMidiChannels> playsDefault{};
};

// Reads the file's channel messages; a damaged file gives what was read up
// to the damage in each track.
MidiPresetUse midiPresetUse(const uint8_t* bytes, size_t size);
