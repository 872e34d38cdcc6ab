#include "media/music.h"

#include "platform/random.h"

// TODO(music): synthesis.
int Music::PlayMusic(const std::string&) { return 0; }
void Music::StopMusic() {}
int Music::ShutdownMusic() { return 0; }

void Playlist::RefillPlaylist() {
    entries_ = {"crystal_r.mid", "db.mid", "Ravin'_U.mid", "samurai.mid", "sigh3.mid", "prophesy.mid", "BetheWind.mid"};
}

std::optional<std::string> Playlist::PickTrack() {
    if (entries_.empty()) return std::nullopt;
    const int i = Random(static_cast<int>(entries_.size()));
    std::string track = entries_[static_cast<size_t>(i)];
    entries_.erase(entries_.begin() + i);
    return track;
}
