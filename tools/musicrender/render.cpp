/*
 * Plays a MIDI file through a synthesizer into memory, packs the result as Ogg Vorbis or Ogg Opus,
 * and measures what the packing lost. The track from renderTrack feeds either encoder, and
 * encodingLoss then takes the same track together with the encoded bytes. Since the samples run on
 * past the pass into its tail, passFrames travels beside them and both encoders write it into the
 * file under kPassFramesTag. Failure is a return value: an empty vector from the encoders, nullopt
 * from the other two.
 */
#include "render.h"

#include <opusenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <vorbis/vorbisenc.h>

#include "loudness.h"
#include "midi/midi_reader.h"
#include "platform/audio/audio.h"
#include "platform/audio/midi_synth.h"
#include "platform/audio/rate_converter.h"
#include "platform/audio/rendered_music.h"
#include "platform/audio/rendering_stream.h"

namespace musicrender {

namespace {

// Rendering in whole player steps lets the pass loop stop exactly on passFrames, itself a multiple
// of this.
constexpr int kPlayerBlock = kMidiPlayerBlock;
// A tail has rung out once it stays under -90 dBFS for a quarter of a second.
constexpr float kQuiet = 3.2e-5f;
constexpr int64_t kQuietFrames = kAudioRate / 4;
// A tail longer than this is cut (a held note without an end).
constexpr int64_t kLongestTail = int64_t{kAudioRate} * 15;
// The longest track we expect, to stop on a file that never ends.
constexpr int64_t kLongestPass = int64_t{kAudioRate} * 60 * 20;

}  // namespace

int64_t passFramesOf(double seconds) {
    // Rounds up to whole blocks. The 1e-9 keeps a product that floating point left a hair above a
    // whole number from gaining a block: 10.0000000001 gives 10, not 11. Were kAudioRate 44100,
    // one second would be 689.06 blocks, so 690, or 44160 frames.
    const auto blocks = static_cast<int64_t>(std::ceil(seconds * kAudioRate / kPlayerBlock - 1e-9));
    // Even a file of zero length gets one block, so a pass is never empty.
    return std::max<int64_t>(blocks, 1) * kPlayerBlock;
}

std::optional<RenderedTrack> renderTrack(MidiSynth& synth, const std::vector<uint8_t>& midi, float level) {
    const std::optional<double> seconds = midiPlaySeconds(midi.data(), midi.size());
    // Checked before playing, because the pass loop below runs for as long as the file claims to
    // last.
    if (!seconds || *seconds * kAudioRate > static_cast<double>(kLongestPass)) return std::nullopt;
    std::unique_ptr<MidiPlayer> player = synth.newPlayer();
    if (!player || !player->load(midi.data(), midi.size())) return std::nullopt;
    player->setLevel(level);
    // One pass only: what sounds after passFrames must be ringing notes, not the start of a
    // repeat.
    player->play(1);
    RenderedTrack track;
    track.passFrames = passFramesOf(*seconds);
    // Room for the pass and one second of tail, two samples a frame; a longer tail just makes the
    // vector grow.
    track.samples.reserve(static_cast<size_t>(track.passFrames + kAudioRate) * 2);
    float block[kPlayerBlock * 2];
    while (track.frames() < track.passFrames) {
        synth.render(block, kPlayerBlock);
        track.samples.insert(track.samples.end(), block, block + kPlayerBlock * 2);
    }
    // What rings on past the end of the file: the tail, which a repeat lays
    // over the next pass's start.
    int64_t quiet = 0;
    // Counts all tail frames, while quiet counts the unbroken quiet run at their end. Both grow by
    // the same block, so quiet never exceeds tail and trimming it cannot reach into the pass. A
    // tail that sounds for 640 frames and then falls silent keeps those 640.
    int64_t tail = 0;
    while (quiet < kQuietFrames && tail < kLongestTail) {
        synth.render(block, kPlayerBlock);
        track.samples.insert(track.samples.end(), block, block + kPlayerBlock * 2);
        tail += kPlayerBlock;
        // Compares magnitudes across both channels, so a negative swing counts too; the outer abs
        // drops its sign.
        const float peak = std::abs(*std::max_element(block, block + kPlayerBlock * 2,
                                                      [](float a, float b) { return std::abs(a) < std::abs(b); }));
        // A single louder block starts the count again, so a short gap between ringing notes does
        // not end the tail.
        quiet = peak < kQuiet ? quiet + kPlayerBlock : 0;
    }
    // The quiet end is left out.
    track.samples.resize(static_cast<size_t>(track.frames() - std::min(quiet, tail)) * 2);
    return track;
}

std::vector<uint8_t> encodeVorbis(const RenderedTrack& track, float quality) {
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, kAudioChannels, kAudioRate, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, kPassFramesTag, std::to_string(track.passFrames).c_str());
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);  // one stream per file: any serial number does
    ogg_page page;
    ogg_packet packet;
    // Copies at once, since a page points into the stream's own memory, which later calls reuse.
    auto emit = [&out](const ogg_page& p) {
        out.insert(out.end(), p.header, p.header + p.header_len);
        out.insert(out.end(), p.body, p.body + p.body_len);
    };

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    // A decoder needs these three packets first and in this order. The flush after them closes the
    // page early, so that audio begins on a fresh one, as Ogg Vorbis requires.
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    while (ogg_stream_flush(&stream, &page) != 0) emit(page);

    constexpr int kChunk = 4096;
    const int64_t frames = track.frames();
    // Runs one round past the samples: 10000 frames go in as 4096, 4096, 1808 and then 0, where
    // the clamp turns the negative remainder into the end mark.
    for (int64_t at = 0;; at += kChunk) {
        const int n = static_cast<int>(std::clamp<int64_t>(frames - at, 0, kChunk));
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, n);
            for (int i = 0; i < n; ++i) {
                buffer[0][i] = track.samples[static_cast<size_t>(at + i) * 2];
                buffer[1][i] = track.samples[static_cast<size_t>(at + i) * 2 + 1];
            }
        }
        vorbis_analysis_wrote(&dsp, n);  // 0 marks the end
        // One write may complete no block or several, so everything ready is drained before more
        // goes in.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) emit(page);
            }
        }
        // Leaves only after the drain above, because the end mark releases the last blocks.
        if (n == 0) break;
    }
    while (ogg_stream_flush(&stream, &page) != 0) emit(page);
    // The info goes last, as dsp refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::vector<uint8_t> encodeOpus(const RenderedTrack& track, int bitrate) {
    // Opus codes at 48 kHz: converted here, as sharply as the build can
    // afford, rather than by the encoder's own quicker converter.
    constexpr int kOpusRate = 48000;
    const std::optional<RateConverter> converter =
        RateConverter::make(kAudioRate, kOpusRate, RateConverter::kForBuilding);
    if (!converter) return {};
    const std::vector<float> samples = converter->convert(track.samples);

    std::vector<uint8_t> out;
    // The encoder hands its bytes to out through the user pointer, so out must outlive it.
    // Returning 0 means success; closing has nothing to do.
    const OpusEncCallbacks callbacks{[](void* self, const unsigned char* bytes, opus_int32 size) {
                                         auto* o = static_cast<std::vector<uint8_t>*>(self);
                                         o->insert(o->end(), bytes, bytes + size);
                                         return 0;
                                     },
                                     [](void*) { return 0; }};
    OggOpusComments* comments = ope_comments_create();
    ope_comments_add(comments, kPassFramesTag, std::to_string(track.passFrames).c_str());
    int error = 0;
    OggOpusEnc* encoder = ope_encoder_create_callbacks(&callbacks, &out, comments, kOpusRate, kAudioChannels,
                                                       /*family=*/0, &error);
    ope_comments_destroy(comments);
    if (!encoder) return {};
    // The same bytes from the same track on every build.
    bool ok = ope_encoder_ctl(encoder, OPE_SET_SERIALNO(1)) == OPE_OK &&
              ope_encoder_ctl(encoder, OPUS_SET_BITRATE(bitrate)) == OPE_OK &&
              ope_encoder_ctl(encoder, OPUS_SET_SIGNAL(OPUS_SIGNAL_MUSIC)) == OPE_OK;
    // The length is in frames, not samples. Draining pushes out the audio still held back and ends
    // the stream.
    ok = ok && ope_encoder_write_float(encoder, samples.data(), static_cast<int>(samples.size() / 2)) == OPE_OK &&
         ope_encoder_drain(encoder) == OPE_OK;
    ope_encoder_destroy(encoder);
    // A partly written file is dropped, so callers need only test for empty.
    if (!ok) out.clear();
    return out;
}

std::optional<EncodingLoss> encodingLoss(const RenderedTrack& track, const std::vector<uint8_t>& encoded) {
    const std::unique_ptr<RenderingStream> stream = openRenderingStream(encoded);
    if (!stream) return std::nullopt;
    std::vector<float> decoded;
    std::vector<float> block(4096 * 2);
    // read counts frames, and a short read leaves old samples behind it in block, hence n * 2.
    for (int n; (n = stream->read(block.data(), 4096)) > 0;)
        decoded.insert(decoded.end(), block.begin(), block.begin() + n * 2);
    if (stream->rate() != kAudioRate) {
        const std::optional<RateConverter> converter =
            RateConverter::make(static_cast<int>(stream->rate()), kAudioRate, RateConverter::kForPlaying);
        if (!converter) return std::nullopt;
        decoded = converter->convert(decoded);
    }
    const size_t pass = static_cast<size_t>(track.passFrames) * 2;
    // Both sides are cut to the pass, so they match frame for frame and the tail plays no part.
    // The track itself must hold at least passFrames frames, as renderTrack ensures.
    if (decoded.size() < pass) return std::nullopt;
    decoded.resize(pass);
    const audiocheck::Stereo played(track.samples.begin(), track.samples.begin() + static_cast<std::ptrdiff_t>(pass));
    return EncodingLoss{
        audiocheck::bandDifferenceDb(decoded, played, kAudioRate, audiocheck::kKeptBandLowHz,
                                     audiocheck::kKeptBandHighHz),
        audiocheck::spectralHoleShare(decoded, played, kAudioRate, audiocheck::kHoleLowHz, audiocheck::kHoleHighHz)};
}

}  // namespace musicrender
