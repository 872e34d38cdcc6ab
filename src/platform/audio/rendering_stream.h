#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One rendering's encoded bytes read as interleaved stereo frames at the
// file's own rate: Ogg Vorbis (the desktop's renderings) or Ogg Opus (the
// page's, which holds its harmonics at a small size). Decoded samples are held
// to full scale: a damaged stream can decode to far beyond it (or to no
// number at all), which must not reach the speakers.
class RenderingStream {
public:
    virtual ~RenderingStream() = default;
    virtual long rate() const = 0;
    // The file's frames; below 0 when it cannot tell.
    virtual int64_t frames() = 0;
    virtual bool seek(int64_t frame) = 0;
    // Up to frames stereo frames into out; 0 at the end (or at damage that
    // cannot be read past).
    virtual int read(float* out, int frames) = 0;
    // The first value of the named comment, if there is one.
    virtual std::optional<std::string> tag(const char* name) = 0;
};

// bytes, which must outlive the stream, as Vorbis or Opus; null when they are
// neither (or when this build reads no Opus).
std::unique_ptr<RenderingStream> openRenderingStream(const std::vector<uint8_t>& bytes);
std::unique_ptr<RenderingStream> openVorbisStream(const std::vector<uint8_t>& bytes);
std::unique_ptr<RenderingStream> openOpusStream(const std::vector<uint8_t>& bytes);

// A decoded sample held to full scale; NaN becomes silence.
inline float fullScale(float sample) {
    if (!(sample >= -1.0f)) return sample < -1.0f ? -1.0f : 0.0f;
    return sample > 1.0f ? 1.0f : sample;
}
