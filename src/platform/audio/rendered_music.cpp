#include "platform/audio/rendered_music.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <vorbis/vorbisfile.h>

#include "platform/files/data_file.h"
#include "platform/system/player_notes.h"
#include "platform/system/printable.h"

namespace {

// Reads an Ogg stream held in memory.
struct MemoryStream {
    const std::vector<uint8_t>* bytes = nullptr;
    size_t position = 0;

    static size_t read(void* out, size_t size, size_t count, void* self) {
        auto* s = static_cast<MemoryStream*>(self);
        const size_t left = s->bytes->size() - s->position;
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
        if (to < 0 || to > static_cast<ogg_int64_t>(s->bytes->size())) return -1;
        s->position = static_cast<size_t>(to);
        return 0;
    }
    static long tell(void* self) { return static_cast<long>(static_cast<MemoryStream*>(self)->position); }
};

// A decoded sample held to full scale: a damaged stream can decode to far
// beyond it (or to no number at all), which must not reach the speakers.
float fullScale(float sample) {
    if (!(sample >= -1.0f)) return sample < -1.0f ? -1.0f : 0.0f;  // NaN: silence
    return sample > 1.0f ? 1.0f : sample;
}

// One decoder over the rendering's bytes.
class Decoder {
public:
    bool open(const std::vector<uint8_t>& bytes) {
        stream_.bytes = &bytes;
        const ov_callbacks callbacks{MemoryStream::read, MemoryStream::seek, nullptr, MemoryStream::tell};
        open_ = ov_open_callbacks(&stream_, &file_, nullptr, 0, callbacks) == 0;
        return open_;
    }
    ~Decoder() {
        if (open_) ov_clear(&file_);
    }
    OggVorbis_File& file() { return file_; }
    bool seek(int64_t frame) { return ov_pcm_seek(&file_, frame) == 0; }
    // Adds up to frames stereo frames, times gain, into out; returns how many
    // there were (fewer only at the end).
    int addInto(float* out, int frames, float gain) {
        int done = 0;
        while (done < frames) {
            float** pcm = nullptr;
            int section = 0;
            const long n = ov_read_float(&file_, &pcm, frames - done, &section);
            if (n <= 0) break;
            const int channels = ov_info(&file_, -1)->channels;
            for (long i = 0; i < n; ++i) {
                float* frame = out + static_cast<size_t>(done + i) * 2;
                frame[0] += fullScale(pcm[0][i]) * gain;
                frame[1] += fullScale(pcm[channels > 1 ? 1 : 0][i]) * gain;
            }
            done += static_cast<int>(n);
        }
        return done;
    }

private:
    MemoryStream stream_;
    OggVorbis_File file_{};
    bool open_ = false;
};

// The length of one pass, from the rendering's comment; why says what is wrong when it cannot be played.
std::optional<int64_t> passFramesOf(Decoder& decoder, std::string& why) {
    vorbis_comment* comment = ov_comment(&decoder.file(), -1);
    vorbis_info* info = ov_info(&decoder.file(), -1);
    const char* value = comment ? vorbis_comment_query(comment, kPassFramesTag, 0) : nullptr;
    if (!info || info->rate != kAudioRate || info->channels < 1) {
        why = "not at the device's rate";
        return std::nullopt;
    }
    if (!value) {
        why = std::string("no ") + kPassFramesTag + " in it";
        return std::nullopt;
    }
    int64_t passFrames = 0;
    const std::string_view text(value);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), passFrames);
    if (ec != std::errc() || end != text.data() + text.size() || passFrames <= 0) {
        why = std::string("its ") + kPassFramesTag + " \"" + printable(text) + "\" is not a whole number above 0";
        return std::nullopt;
    }
    const int64_t total = ov_pcm_total(&decoder.file(), -1);
    if (total < passFrames) {
        why = "its pass is longer than the file";
        return std::nullopt;
    }
    return passFrames;
}

}  // namespace

bool holdsRenderings(const std::string& folder) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".ogg") return true;
    }
    return false;
}

std::string renderingIndexLine(const std::string& name, const std::vector<uint8_t>& bytes) {
    return name + " " + std::to_string(bytes.size()) + " " + sha256Text(sha256(bytes.data(), bytes.size())) + "\n";
}

bool parseRenderingIndex(std::string_view text, RenderingIndex& index, std::string& why) {
    index.clear();
    int number = 0;
    while (!text.empty()) {
        ++number;
        const size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        const size_t space = line.find(' ');
        const size_t second = space == std::string_view::npos ? space : line.find(' ', space + 1);
        RenderingRecord record;
        const std::string_view name = line.substr(0, space);
        const std::string_view size =
            second == std::string_view::npos ? "" : line.substr(space + 1, second - space - 1);
        const auto [sizeEnd, ec] = std::from_chars(size.data(), size.data() + size.size(), record.size);
        const bool plainName =
            !name.empty() && name.find_first_of("/\\") == std::string_view::npos && printable(name) == name;
        if (!plainName || size.empty() || ec != std::errc() || sizeEnd != size.data() + size.size() ||
            !sha256FromText(line.substr(second + 1), record.digest)) {
            why = "line " + std::to_string(number) + " is not \"NAME SIZE SHA256\"";
            index.clear();
            return false;
        }
        if (index.size() == kMaxRenderings && !index.contains(std::string(name))) {
            why = "more than the " + std::to_string(kMaxRenderings) + " renderings a build makes";
            index.clear();
            return false;
        }
        index[std::string(name)] = record;
    }
    return true;
}

bool matchesIndex(const RenderingIndex& index, const std::string& name, const std::vector<uint8_t>& bytes,
                  std::string& why) {
    const auto record = index.find(name);
    if (record == index.end()) {
        why = std::string("the build made no such rendering (it is not in ") + kRenderingIndexName + ")";
        return false;
    }
    if (bytes.size() != record->second.size) {
        why = "it is " + std::to_string(bytes.size()) + " bytes, the build made " + std::to_string(record->second.size);
        return false;
    }
    if (sha256(bytes.data(), bytes.size()) != record->second.digest) {
        why = "its bytes are not those the build made";
        return false;
    }
    return true;
}

std::optional<int64_t> renderedPassFrames(const std::vector<uint8_t>& ogg) {
    Decoder decoder;
    std::string why;
    if (!decoder.open(ogg)) return std::nullopt;
    return passFramesOf(decoder, why);
}

std::string renderedTrackName(const uint8_t* midi, size_t size) {
    uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a
    for (size_t i = 0; i < size; ++i) hash = (hash ^ midi[i]) * 0x100000001b3ull;
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.ogg", static_cast<unsigned long long>(hash));
    return name;
}

// A rendering in memory, with the decoders that play it.
struct RenderedMusic::Track {
    std::vector<uint8_t> bytes;
    int64_t passFrames = 0;
    Decoder pass;  // the pass, and after the last one the tail
    Decoder tail;  // the tail, over the start of the next pass
};

class RenderedMusic::Player : public MidiPlayer {
public:
    explicit Player(RenderedMusic& music) : music_(music) {}
    ~Player() override {
        AudioLockGuard guard(music_.lock_);
        std::erase(music_.players_, this);
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    bool load(const uint8_t* midi, size_t size) override {
        const std::string name = renderedTrackName(midi, size);
        const std::string path = music_.folder_ + "/" + name;
        livePlayer_.reset();
        // A rendering still on its way is played from its start once it is in.
        if (music_.awaitMissing_ && !music_.refused_.contains(name) && nothingAt(path)) {
            AudioLockGuard guard(music_.lock_);
            track_.reset();
            awaited_ = path;
            awaitedName_ = name;
            playsLeft_ = 0;
            sounding_ = false;
            return true;
        }
        std::unique_ptr<Track> track = music_.checkedTrack(name, path);
        {
            AudioLockGuard guard(music_.lock_);
            track_ = std::move(track);
            awaited_.clear();
            playsLeft_ = 0;
            sounding_ = false;
        }
        if (track_) return true;
        // Played live where the build can.
        MusicSource* live = music_.live();
        livePlayer_ = live ? live->newPlayer() : nullptr;
        if (livePlayer_ && livePlayer_->load(midi, size)) return true;
        livePlayer_.reset();
        return false;
    }
    void play(int plays) override {
        if (livePlayer_) return livePlayer_->play(plays);
        AudioLockGuard guard(music_.lock_);
        if (!track_ && awaited_.empty()) return;
        if (track_) track_->pass.seek(0);
        position_ = 0;
        tailLeft_ = 0;
        playsLeft_ = plays;
        sounding_ = true;
    }
    void setLevel(float gain) override {
        // A rendering carries its level already; a track played live takes the game's.
        if (livePlayer_) livePlayer_->setLevel(gain);
    }
    void stop() override {
        if (livePlayer_) return livePlayer_->stop();
        AudioLockGuard guard(music_.lock_);
        playsLeft_ = 0;
        sounding_ = false;
        tailLeft_ = 0;
    }
    bool finished() const override {
        if (livePlayer_) return livePlayer_->finished();
        AudioLockGuard guard(music_.lock_);
        return playsLeft_ == 0;
    }

    // Adds this player's next frames into out. Under the lock.
    void addInto(float* out, int frames, float gain) {
        if (!track_) {
            if (!sounding_ || !arrived()) return;
        }
        int done = 0;
        while (sounding_ && done < frames) {
            int n = frames - done;
            // A pass that is to come round again stops at its end.
            if (playsLeft_ != 0) n = static_cast<int>(std::min<int64_t>(n, track_->passFrames - position_));
            float* at = out + static_cast<size_t>(done) * 2;
            const int got = track_->pass.addInto(at, n, gain);
            if (tailLeft_ > 0)
                tailLeft_ -= track_->tail.addInto(at, static_cast<int>(std::min<int64_t>(got, tailLeft_)), gain);
            position_ += got;
            done += got;
            if (playsLeft_ != 0 && position_ >= track_->passFrames) {
                if (playsLeft_ > 0) --playsLeft_;
                if (playsLeft_ != 0) comeRound();
            } else if (got < n) {
                sounding_ = false;  // the last tail has rung out
            }
        }
    }

private:
    // Whether the awaited rendering has come (under the lock). One that comes
    // refused is said once and stays silent.
    bool arrived() {
        if (awaited_.empty() || nothingAt(awaited_)) return false;
        track_ = music_.checkedTrack(awaitedName_, awaited_);
        if (!track_) sounding_ = false;
        awaited_.clear();
        return track_ != nullptr;
    }

    // The next pass starts with the last one's tail sounding over it.
    void comeRound() {
        const int64_t total = ov_pcm_total(&track_->pass.file(), -1);
        tailLeft_ = total - track_->passFrames;
        if (tailLeft_ > 0 && !track_->tail.seek(track_->passFrames)) tailLeft_ = 0;
        track_->pass.seek(0);
        position_ = 0;
    }

    RenderedMusic& music_;
    std::unique_ptr<Track> track_;
    std::unique_ptr<MidiPlayer> livePlayer_;  // the track, played live in place of its refused rendering
    std::string awaited_;                     // the rendering's path while it has not come
    std::string awaitedName_;
    int playsLeft_ = 0;  // counting this pass; -1 for ever
    bool sounding_ = false;
    int64_t position_ = 0;  // in the pass
    int64_t tailLeft_ = 0;  // frames of the last pass's tail still to add
};

RenderedMusic::RenderedMusic(std::string folder, const AudioLock& lock, bool awaitMissing, LiveMusic liveMusic)
    : folder_(std::move(folder)), lock_(lock), awaitMissing_(awaitMissing), playsLive_(static_cast<bool>(liveMusic)),
      makeLive_(std::move(liveMusic)) {
    const std::string indexPath = folder_ + "/" + kRenderingIndexName;
    std::vector<uint8_t> bytes;
    std::string why;
    constexpr size_t kMaxIndexBytes = size_t{1} << 20;
    if (!readDataFile(indexPath, bytes, why, kMaxIndexBytes) ||
        !parseRenderingIndex(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), index_,
                             why)) {
        noIndex_ = "the build's record of the renderings, " + printable(indexPath) + ", cannot be read (" + why + ")";
        std::fprintf(stderr, "orq: %s; every rendered track is refused and %s\n", noIndex_.c_str(),
                     playsLive_ ? "played live" : "silent");
        return;
    }
    // What can be told without reading them is said at once.
    for (const auto& [name, record] : index_) {
        const std::string path = folder_ + "/" + name;
        std::error_code ec;
        const auto kind = std::filesystem::status(path, ec).type();
        if (kind == std::filesystem::file_type::not_found) {
            if (!awaitMissing_) refuse(name, "it is missing");
        } else if (kind != std::filesystem::file_type::regular) {
            refuse(name, "it is not a regular file");
        } else if (const uintmax_t size = std::filesystem::file_size(path, ec); !ec && size > kMaxRenderingBytes) {
            refuse(name, "it is larger than " + std::to_string(kMaxRenderingBytes >> 20) + " MiB");
        } else if (!ec && size != record.size) {
            refuse(name, "it is " + std::to_string(size) + " bytes, the build made " + std::to_string(record.size));
        }
    }
    // The SoundFont then loads while the title plays.
    if (!refused_.empty()) live();
}
RenderedMusic::~RenderedMusic() = default;

void RenderedMusic::refuse(const std::string& name, const std::string& why) {
    if (!refused_.insert(name).second) return;
    notePlayer("A music track cannot be played",
               "the rendered music track " + printable(folder_) + "/" + printable(name) + " is refused: " + why +
                   "; the track is " + (playsLive_ ? "played live" : "silent (this build plays no music live)"));
}

std::unique_ptr<RenderedMusic::Track> RenderedMusic::checkedTrack(const std::string& name, const std::string& path) {
    if (refused_.contains(name)) return nullptr;
    if (!noIndex_.empty()) {
        refused_.insert(name);
        return nullptr;
    }
    auto track = std::make_unique<Track>();
    std::string why;
    // Read no more than the build made: a file grown past it is refused unread.
    const auto record = index_.find(name);
    const size_t cap =
        record == index_.end() ? 0 : static_cast<size_t>(std::min<uint64_t>(record->second.size, kMaxRenderingBytes));
    if (record == index_.end()) {
        matchesIndex(index_, name, track->bytes, why);
    } else if (!readDataFile(path, track->bytes, why, cap)) {
        if (why.starts_with("larger than"))
            why = "it is larger than the " + std::to_string(cap) + " bytes the build made";
    } else if (matchesIndex(index_, name, track->bytes, why)) {
        // Only now may the decoder see the bytes.
        if (!track->pass.open(track->bytes) || !track->tail.open(track->bytes)) {
            why = "the decoder cannot open it";
        } else if (const std::optional<int64_t> passFrames = passFramesOf(track->pass, why)) {
            track->passFrames = *passFrames;
            return track;
        }
    }
    refuse(name, why.empty() ? "not a rendering we can read" : why);
    return nullptr;
}

MusicSource* RenderedMusic::live() {
    if (!live_ && makeLive_) {
        std::unique_ptr<MusicSource> made = makeLive_();
        makeLive_ = nullptr;  // made once, even when it could not be
        if (made) {
            AudioLockGuard guard(lock_);
            made->setVolume(volume_);
            live_ = std::move(made);
        }
    }
    return live_.get();
}

std::unique_ptr<MidiPlayer> RenderedMusic::newPlayer() {
    auto player = std::make_unique<Player>(*this);
    AudioLockGuard guard(lock_);
    players_.push_back(player.get());
    return player;
}

void RenderedMusic::render(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    for (Player* player : players_) player->addInto(out, frames, volume_);
    if (!live_) return;
    const size_t samples = static_cast<size_t>(frames) * 2;
    if (liveFrames_.size() < samples) liveFrames_.resize(samples);
    live_->render(liveFrames_.data(), frames);
    for (size_t i = 0; i < samples; ++i) out[i] += liveFrames_[i];
}

void RenderedMusic::setVolume(float volume) {
    volume_ = volume;
    if (live_) live_->setVolume(volume);
}
