/*
 * Decodes an Ogg rendering held in memory into interleaved stereo float frames. The first packet
 * decides between Opus and Vorbis; for Vorbis, vorbisfile pulls its data through callbacks that
 * walk the caller's byte vector as if it were a file. The vector is borrowed, not copied, so it
 * must stay alive and unchanged as long as the stream does. Seeking and reading share one decoder
 * position, so a read carries on from wherever the last seek or read left it.
 */
#include "platform/audio/rendering_stream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vorbis/vorbisfile.h>

namespace {

// Reads an Ogg stream held in memory.
struct MemoryStream {
    const std::vector<uint8_t>* bytes = nullptr;
    size_t position = 0;

    static size_t read(void* out, size_t size, size_t count, void* self) {
        auto* s = static_cast<MemoryStream*>(self);
        const size_t left = s->bytes->size() - s->position;
        // Whole items only, as fread counts them: with 10 bytes left and a size of 4, two items
        // are copied and 2 bytes stay unread.
        const size_t n = size == 0 ? 0 : std::min(count, left / size);
        if (n == 0) return 0;  // an empty file has no data() to copy from
        std::memcpy(out, s->bytes->data() + s->position, n * size);
        s->position += n * size;
        return n;
    }
    static int seek(void* self, ogg_int64_t offset, int whence) {
        auto* s = static_cast<MemoryStream*>(self);
        const ogg_int64_t base = whence == SEEK_SET   ? 0
                                 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s->position)
                                                      : static_cast<ogg_int64_t>(s->bytes->size());
        const ogg_int64_t to = base + offset;
        // The end itself is a valid target, since vorbisfile seeks there to learn the length.
        // Refusing anything beyond keeps position within the bytes, so the subtraction in read
        // cannot wrap.
        if (to < 0 || to > static_cast<ogg_int64_t>(s->bytes->size())) return -1;
        s->position = static_cast<size_t>(to);
        return 0;
    }
    static long tell(void* self) { return static_cast<long>(static_cast<MemoryStream*>(self)->position); }
};

class VorbisStream : public RenderingStream {
public:
    bool open(const std::vector<uint8_t>& bytes) {
        stream_.bytes = &bytes;
        // No close callback, because the bytes belong to the caller.
        const ov_callbacks callbacks{MemoryStream::read, MemoryStream::seek, nullptr, MemoryStream::tell};
        open_ = ov_open_callbacks(&stream_, &file_, nullptr, 0, callbacks) == 0;
        const vorbis_info* info = open_ ? ov_info(&file_, -1) : nullptr;
        if (!info || info->channels < 1) return false;
        rate_ = info->rate;
        return true;
    }
    ~VorbisStream() override {
        // Only after a successful open: vorbisfile has already cleaned up when opening fails.
        if (open_) ov_clear(&file_);
    }
    long rate() const override { return rate_; }
    int64_t frames() override { return ov_pcm_total(&file_, -1); }
    bool seek(int64_t frame) override { return ov_pcm_seek(&file_, frame) == 0; }
    int read(float* out, int frames) override {
        float** pcm = nullptr;
        int section = 0;
        const long n = ov_read_float(&file_, &pcm, frames, &section);
        if (n <= 0) return 0;
        // Asked again for every block, because a chained Ogg file can change its channel count
        // between sections.
        const int channels = ov_info(&file_, -1)->channels;
        for (long i = 0; i < n; ++i) {
            out[i * 2] = fullScale(pcm[0][i]);
            // Mono goes to both sides; channels past the second are dropped.
            out[i * 2 + 1] = fullScale(pcm[channels > 1 ? 1 : 0][i]);
        }
        return static_cast<int>(n);
    }
    std::optional<std::string> tag(const char* name) override {
        vorbis_comment* comment = ov_comment(&file_, -1);
        const char* value = comment ? vorbis_comment_query(comment, name, 0) : nullptr;
        if (!value) return std::nullopt;
        return std::string(value);
    }

private:
    MemoryStream stream_;
    OggVorbis_File file_{};
    bool open_ = false;
    long rate_ = 0;
};

}  // namespace

std::unique_ptr<RenderingStream> openVorbisStream(const std::vector<uint8_t>& bytes) {
    auto stream = std::make_unique<VorbisStream>();
    if (!stream->open(bytes)) return nullptr;
    return stream;
}

std::unique_ptr<RenderingStream> openRenderingStream(const std::vector<uint8_t>& bytes) {
    // An Ogg Opus stream's first packet starts "OpusHead", after its page's
    // 27-byte header and one-byte segment table.
    constexpr size_t kFirstPacket = 28;
    static constexpr char kOpusHead[] = "OpusHead";
    const bool opus = bytes.size() >= kFirstPacket + 8 &&
                      std::memcmp(bytes.data() + kFirstPacket, kOpusHead, sizeof kOpusHead - 1) == 0;
    return opus ? openOpusStream(bytes) : openVorbisStream(bytes);
}
