// Builds Standard MIDI File tracks and writes format-1 files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

class MidiTrack {
public:
    void name(const std::string& text);
    void tempo(std::uint32_t tick, double bpm);
    // A marker meta event: names the place (a section) for whoever reads the file.
    void marker(std::uint32_t tick, const std::string& text);
    // Moves the keys of the notes from `fromTick` on, but those of skipChannel.
    void transpose(std::uint32_t fromTick, int semitones, int skipChannel);
    // clocksPerBeat: MIDI clocks (24 a quarter) in the metronome's beat.
    void timeSignature(std::uint32_t tick, int numerator, int denominatorPower, int clocksPerBeat = 24);
    void keySignature(std::uint32_t tick, int sharps, bool minor);
    void program(std::uint32_t tick, int channel, int program);
    void control(std::uint32_t tick, int channel, int controller, int value);
    void note(std::uint32_t tick, std::uint32_t length, int channel, int key, int velocity);
    // Scales every note's velocity (kept within 1..127).
    void scaleVelocities(float factor);
    // Every note ends by `tick`, and the track ends exactly there.
    void endAt(std::uint32_t tick) { end_ = tick; }

    // Delta-timed events with running status, ending with the end-of-track event.
    std::vector<std::uint8_t> encode() const;

private:
    struct Event {
        std::uint32_t tick;
        int order;  // at one tick: note-offs, then set-up events, then note-ons
        std::vector<std::uint8_t> bytes;
    };
    struct Note {
        std::uint32_t tick, length;
        int channel, key, velocity;
    };
    std::vector<Event> events_;
    std::vector<Note> notes_;
    std::uint32_t end_ = 0;
};

void writeMidi(const std::string& path, int ticksPerQuarter, const std::vector<MidiTrack>& tracks);

}  // namespace datagen
