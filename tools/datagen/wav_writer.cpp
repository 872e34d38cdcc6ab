/*
 * Stores samples as a 16-bit mono WAV file, building the header and data in memory before saving
 * once.
 */
#include "wav_writer.h"

#include <algorithm>
#include <cmath>

#include "file_output.h"

namespace datagen {

// Clamping first keeps the scaled value within 16 bits; 0.5 becomes 16384.
std::int16_t toPcm16(float v) { return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); }

void writeWav(const std::string& path, const Samples& samples) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    ByteWriter out;
    out.text("RIFF");
    // Counts everything after this field: 100 samples make 200 data bytes and a size of 236.
    out.u32le(4 + 8 + 16 + 8 + dataBytes);
    out.text("WAVE");
    out.text("fmt ");
    out.u32le(16);
    out.u16le(1);  // PCM
    out.u16le(1);  // mono
    out.u32le(kSampleRate);
    out.u32le(kSampleRate * 2);
    out.u16le(2);   // block align
    out.u16le(16);  // bits per sample
    out.text("data");
    out.u32le(dataBytes);
    for (float v : samples) out.u16le(static_cast<std::uint16_t>(toPcm16(v)));
    out.save(path);
}

}  // namespace datagen
