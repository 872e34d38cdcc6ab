#include "platform/audio/rendered_music.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>

#include "platform/files/data_file.h"
#include "platform/system/player_notes.h"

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
                frame[0] += pcm[0][i] * gain;
                frame[1] += pcm[channels > 1 ? 1 : 0][i] * gain;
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
    const int64_t passFrames = std::strtoll(value, nullptr, 10);
    const int64_t total = ov_pcm_total(&decoder.file(), -1);
    if (passFrames <= 0 || total < passFrames) {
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
        // A rendering still on its way is played from its start once it is in.
        if (music_.awaitMissing_ && nothingAt(path)) {
            AudioLockGuard guard(music_.lock_);
            track_.reset();
            awaited_ = path;
            playsLeft_ = 0;
            sounding_ = false;
            return true;
        }
        std::string why;
        std::unique_ptr<Track> track = readTrack(path, why);
        if (!track) {
            static std::set<std::string> reported;
            if (reported.insert(name).second) {
                notePlayer("A music track cannot be played", "no rendering of a music track in " + path + ": " +
                           (why.empty() ? "not a rendering we can read" : why));
            }
            return false;
        }
        AudioLockGuard guard(music_.lock_);
        track_ = std::move(track);
        awaited_.clear();
        playsLeft_ = 0;
        sounding_ = false;
        return true;
    }
    void play(int plays) override {
        AudioLockGuard guard(music_.lock_);
        if (!track_ && awaited_.empty()) return;
        if (track_) track_->pass.seek(0);
        position_ = 0;
        tailLeft_ = 0;
        playsLeft_ = plays;
        sounding_ = true;
    }
    void stop() override {
        AudioLockGuard guard(music_.lock_);
        playsLeft_ = 0;
        sounding_ = false;
        tailLeft_ = 0;
    }
    bool finished() const override {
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
    static std::unique_ptr<Track> readTrack(const std::string& path, std::string& why) {
        auto track = std::make_unique<Track>();
        if (!readDataFile(path, track->bytes, why) || !track->pass.open(track->bytes) ||
            !track->tail.open(track->bytes))
            return nullptr;
        const std::optional<int64_t> passFrames = passFramesOf(track->pass, why);
        if (!passFrames) return nullptr;
        track->passFrames = *passFrames;
        return track;
    }

    // Whether the awaited rendering has come (under the lock). One that comes
    // unreadable is said once and stays silent.
    bool arrived() {
        if (awaited_.empty() || nothingAt(awaited_)) return false;
        std::string why;
        track_ = readTrack(awaited_, why);
        if (!track_) {
            notePlayer("A music track cannot be played", "no rendering of a music track in " + awaited_ + ": " +
                       (why.empty() ? "not a rendering we can read" : why));
            sounding_ = false;
        }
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
    std::string awaited_;  // the rendering's path while it has not come
    int playsLeft_ = 0;  // counting this pass; -1 for ever
    bool sounding_ = false;
    int64_t position_ = 0;  // in the pass
    int64_t tailLeft_ = 0;  // frames of the last pass's tail still to add
};

RenderedMusic::RenderedMusic(std::string folder, const AudioLock& lock, bool awaitMissing)
    : folder_(std::move(folder)), lock_(lock), awaitMissing_(awaitMissing) {}
RenderedMusic::~RenderedMusic() = default;

std::unique_ptr<MidiPlayer> RenderedMusic::newPlayer() {
    auto player = std::make_unique<Player>(*this);
    AudioLockGuard guard(lock_);
    players_.push_back(player.get());
    return player;
}

void RenderedMusic::render(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    for (Player* player : players_) player->addInto(out, frames, volume_);
}
