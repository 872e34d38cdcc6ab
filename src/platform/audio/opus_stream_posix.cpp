/*
 * Decodes Ogg Opus held in memory to stereo floats through opusfile. A stream is handed out only
 * after open() succeeds, so the other methods use file_ unchecked.
 */
#include <opusfile.h>

#include "platform/audio/rendering_stream.h"

namespace {

// Opus always decodes at 48 kHz.
constexpr long kOpusRate = 48000;

class OpusStream : public RenderingStream {
public:
    bool open(const std::vector<uint8_t>& bytes) {
        int error = 0;
        // opusfile reads these bytes in place, so the caller's vector must outlive the stream
        // unchanged.
        file_ = op_open_memory(bytes.data(), bytes.size(), &error);
        return file_ != nullptr;
    }
    ~OpusStream() override {
        if (file_) op_free(file_);
    }
    long rate() const override { return kOpusRate; }
    int64_t frames() override { return op_pcm_total(file_, -1); }
    bool seek(int64_t frame) override { return op_pcm_seek(file_, frame) == 0; }
    int read(float* out, int frames) override {
        // A hole in the stream (a lost page) is read past; other errors end it.
        constexpr int kMostHoles = 64;
        for (int holes = 0; holes < kMostHoles; ++holes) {
            // The size passed counts floats, but n counts frames: 480 frames ask for 960 floats,
            // and fewer may come back.
            const int n = op_read_float_stereo(file_, out, frames * 2);
            // OP_HOLE is negative, so it must be caught before the test below ends the stream.
            if (n == OP_HOLE) continue;
            if (n <= 0) return 0;
            for (int i = 0; i < n * 2; ++i) out[i] = fullScale(out[i]);
            return n;
        }
        return 0;
    }
    std::optional<std::string> tag(const char* name) override {
        const OpusTags* tags = op_tags(file_, -1);
        const char* value = tags ? opus_tags_query(tags, name, 0) : nullptr;
        if (!value) return std::nullopt;
        return std::string(value);
    }

private:
    OggOpusFile* file_ = nullptr;
};

}  // namespace

std::unique_ptr<RenderingStream> openOpusStream(const std::vector<uint8_t>& bytes) {
    auto stream = std::make_unique<OpusStream>();
    if (!stream->open(bytes)) return nullptr;
    return stream;
}
