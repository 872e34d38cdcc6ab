#include "media/music.h"

#include <cstdio>
#include <set>

#include "data/manifest.h"
#include "media/midi_check.h"
#include "media/music_levels.h"
#include "platform/audio/audio.h"
#include "platform/files/data_file.h"
#include "platform/system/player_notes.h"
#include "platform/system/random.h"

namespace {

// 200 repeats after the first play.
constexpr int kPlays = 201;

void say(const char* text) {
    std::fputs(text, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The whole file, if it is there and is a sound standard MIDI file. What is
// wrong with it is said once per file, with its name.
bool readMidiFile(const std::string& file, std::vector<uint8_t>& bytes) {
    std::string why;
    if (readDataFile(file, bytes, why) && checkMidiFile(bytes.data(), bytes.size(), why)) return true;
    static std::set<std::string> reported;
    if (reported.insert(file).second)
        notePlayer("A music track cannot be played", "cannot play music \"" + file + "\": " + why);
    return false;
}

}  // namespace

Music::Music() = default;
Music::~Music() { ShutdownMusic(); }

void Music::setDevice(AudioDevice* device) {
    ShutdownMusic();
    device_ = device;
}

int Music::PlayMusic(const std::string& file) {
    const bool hold = holdNext_;
    holdNext_ = false;
    if (!device_ || !device_->hasSynth()) {
        say("エラーです");  // "It is an error."
        return kNoSynth;
    }
    // A track still playing is replaced, never heard under the new one.
    ShutdownMusic();
    player_ = device_->newMidiPlayer();
    if (!player_) {
        say("エラー？");  // "An error?"
        return kNoPlayer;
    }
    std::vector<uint8_t> bytes;
    if (!readMidiFile(file, bytes) || !player_->load(bytes.data(), bytes.size())) {
        say("エラー？");  // "An error?"
        return kCannotLoad;
    }
    trackLoaded_ = true;
    track_ = file;
    player_->setLevel(trackGain(device_->soundFont(), file));
    held_ = hold;
    if (!held_) player_->play(kPlays);
    return 0;
}

void Music::releaseHeldTrack() {
    if (!held_) return;
    held_ = false;
    if (player_ && trackLoaded_) player_->play(kPlays);
}

void Music::StopMusic() {
    held_ = false;
    if (!player_) return;
    player_->stop();
    // After a failed load the player stays until the next track or shutdown.
    if (!trackLoaded_) return;
    trackLoaded_ = false;
    track_.clear();
    player_.reset();
}

int Music::ShutdownMusic() {
    held_ = false;
    trackLoaded_ = false;
    track_.clear();
    player_.reset();
    return 0;
}

void Playlist::RefillPlaylist() { entries_.assign(kPlaylist.begin(), kPlaylist.end()); }

std::optional<std::string> Playlist::PickTrack() {
    if (entries_.empty()) return std::nullopt;
    const int i = Random(static_cast<int>(entries_.size()));
    std::string track = entries_[static_cast<size_t>(i)];
    entries_.erase(entries_.begin() + i);
    return track;
}
