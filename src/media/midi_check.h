#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Checks the structure of a standard MIDI file before a synthesizer gets it:
// the header chunk, as many track chunks as it announces, each inside the
// file, variable-length numbers of at most four bytes, every event inside its
// track, and an end-of-track event closing each track. False with the first
// fault in why (e.g. "track 2: a variable-length number longer than four bytes").
bool checkMidiFile(const uint8_t* bytes, size_t size, std::string& why);
