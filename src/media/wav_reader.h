#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio.h"

enum class WavResult { Loaded, CannotOpen, Rejected };

// Reads a PCM WAV file more loosely than the format asks: the RIFF form "WAVE",
// the first chunk inside it taken as the format chunk whatever its name, 18
// bytes read from its start (so a 16-byte format chunk reads on into the next
// chunk's header), format tag 1, then the "data" chunk read whole. Anything
// but a regular file of at most kMaxDataFileBytes cannot be opened. When the
// result is not Loaded, why says what went wrong.
WavResult readWav(const std::string& file, PcmFormat& format, std::vector<uint8_t>& data, std::string& why);
// The same rules on a file's bytes; never CannotOpen.
WavResult parseWav(const uint8_t* bytes, size_t size, PcmFormat& format, std::vector<uint8_t>& data, std::string& why);
