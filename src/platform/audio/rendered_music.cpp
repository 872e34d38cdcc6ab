#include "platform/audio/rendered_music.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>

#include "platform/audio/rate_converter.h"
#include "platform/audio/rendering_stream.h"
#include "platform/files/data_file.h"
#include "platform/system/player_notes.h"
#include "platform/system/printable.h"

namespace {

// One decoder over the rendering's bytes, giving frames at the device's rate
// whatever the file's own: a file at another rate is converted as it is read.
class Decoder {
public:
    bool open(const std::vector<uint8_t>& bytes) {
        stream_ = openRenderingStream(bytes);
        if (!stream_) return false;
        rate_ = stream_->rate();
        if (rate_ != kAudioRate && rate_ > 0 && rate_ <= RateConverter::kMostRate) {
            converter_ = RateConverter::make(static_cast<int>(rate_), kAudioRate, RateConverter::kForPlaying);
            if (converter_) startAt(0);
        }
        return true;
    }

    RenderingStream& stream() { return *stream_; }
    long rate() const { return rate_; }
    // Whether its frames can be played: at the device's rate or at one the
    // decoder converts from.
    bool playable() const { return rate_ == kAudioRate || converter_.has_value(); }
    // The file's length in the device's frames; below 0 when it cannot tell.
    int64_t frames() {
        const int64_t total = stream_->frames();
        if (!converter_ || total < 0) return total;
        if (total > kMostFrames) return -1;  // no rendering's: a damaged page's
        return (total * converter_->phases() + converter_->step() - 1) / converter_->step();
    }
    // To the device's frame.
    bool seek(int64_t frame) {
        if (!converter_) return stream_->seek(frame);
        if (frame < 0 || frame > kMostFrames) return false;
        startAt(frame);
        return stream_->seek(std::max<int64_t>(inStart_, 0));
    }
    // Adds up to frames stereo frames, times gain, into out; returns how many
    // there were (fewer only at the end).
    int addInto(float* out, int frames, float gain) {
        if (converter_) return addConverted(out, frames, gain);
        int done = 0;
        while (done < frames) {
            const int n = stream_->read(block_, std::min(frames - done, kDecodeFrames));
            if (n <= 0) break;
            float* at = out + static_cast<size_t>(done) * 2;
            for (int i = 0; i < n * 2; ++i) at[i] += block_[i] * gain;
            done += n;
        }
        return done;
    }

private:
    // Far beyond any track (hours at 96 kHz), and small enough that a
    // position in the converter's phases cannot overflow.
    static constexpr int64_t kMostFrames = int64_t{1} << 40;
    static constexpr int kDecodeFrames = 1024;

    // The converter's output frame `frame` comes next; the file frames its
    // taps reach before the file's start are silence.
    void startAt(int64_t frame) {
        position_ = frame * converter_->step();
        inStart_ = position_ / converter_->phases() - converter_->halfWidth() + 1;
        input_.assign(static_cast<size_t>(std::max<int64_t>(-inStart_, 0)) * 2, 0.0f);
        ended_ = false;
    }
    int64_t inputEnd() const { return inStart_ + static_cast<int64_t>(input_.size() / 2); }
    // The next decoded frames onto the input; false at the end.
    bool decodeMore() {
        const int n = stream_->read(block_, kDecodeFrames);
        if (n <= 0) return false;
        input_.insert(input_.end(), block_, block_ + static_cast<size_t>(n) * 2);
        return true;
    }
    int addConverted(float* out, int frames, float gain) {
        const RateConverter& c = *converter_;
        int done = 0;
        for (; done < frames; ++done) {
            const int64_t at = position_ / c.phases();
            while (!ended_ && inputEnd() <= at + c.halfWidth()) {
                if (decodeMore()) continue;
                ended_ = true;
                fileEnd_ = inputEnd();
                input_.resize(input_.size() + static_cast<size_t>(c.taps()) * 2, 0.0f);  // silence after the end
            }
            if (ended_ && at >= fileEnd_) break;
            const float* taps = input_.data() + static_cast<size_t>(at - c.halfWidth() + 1 - inStart_) * 2;
            // The filter can ring past full scale on a sample held there.
            float frame[2] = {0, 0};
            c.addFrame(taps, static_cast<int>(position_ % c.phases()), 1.0f, frame);
            out[static_cast<size_t>(done) * 2] += fullScale(frame[0]) * gain;
            out[static_cast<size_t>(done) * 2 + 1] += fullScale(frame[1]) * gain;
            position_ += c.step();
        }
        // The input no tap reaches any more goes.
        const int64_t spent = position_ / c.phases() - c.halfWidth() + 1 - inStart_;
        if (spent > kDecodeFrames * 4) {
            input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(spent * 2));
            inStart_ += spent;
        }
        return done;
    }

    std::unique_ptr<RenderingStream> stream_;
    long rate_ = 0;
    float block_[kDecodeFrames * 2];
    std::optional<RateConverter> converter_;  // where the file is not at the device's rate
    std::vector<float> input_;                // decoded stereo frames from file frame inStart_ on
    int64_t inStart_ = 0;
    int64_t position_ = 0;  // of the next output frame, in the converter's phases of a file frame
    bool ended_ = false;
    int64_t fileEnd_ = 0;  // the file's frames, once the decoder has reached its end
};

// The length of one pass, from the rendering's comment; why says what is wrong when it cannot be played.
std::optional<int64_t> passFramesOf(Decoder& decoder, std::string& why) {
    const std::optional<std::string> value = decoder.stream().tag(kPassFramesTag);
    if (!decoder.playable()) {
        why = "at " + std::to_string(decoder.rate()) + " Hz, a rate the player does not convert from";
        return std::nullopt;
    }
    if (!value) {
        why = std::string("no ") + kPassFramesTag + " in it";
        return std::nullopt;
    }
    int64_t passFrames = 0;
    const std::string_view text(*value);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), passFrames);
    if (ec != std::errc() || end != text.data() + text.size() || passFrames <= 0) {
        why = std::string("its ") + kPassFramesTag + " \"" + printable(text) + "\" is not a whole number above 0";
        return std::nullopt;
    }
    if (decoder.frames() < passFrames) {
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
        tailLeft_ = track_->pass.frames() - track_->passFrames;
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
