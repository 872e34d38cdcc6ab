/*
 * Plays MIDI through one FluidSynth synthesizer with a SoundFont loaded into it. create makes the
 * settings, the synthesizer and the SoundFont in that order; newPlayer hands out FluidPlayers that
 * feed notes in, and render draws the mixed sound out. Players and renderer meet in the
 * synthesizer, so the players work under the lock given to setLock, while setVolume and render
 * take none and rely on the caller holding it. Players borrow both synthesizer and lock, so they
 * must be gone before the MidiSynth is.
 */
#include "platform/midi_synth.h"

#include <fluidsynth.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

// FluidSynth's default 0.2 leaves the music far below the effects.
constexpr float kMusicGain = 0.5f;

namespace {

// Until setLock is called both functions are null and a LockGuard does nothing.
struct Lock {
    void (*lock)(void*) = nullptr;
    void (*unlock)(void*) = nullptr;
    void* context = nullptr;
};

class LockGuard {
public:
    explicit LockGuard(const Lock& l) : l_(l) {
        if (l_.lock) l_.lock(l_.context);
    }
    ~LockGuard() {
        if (l_.unlock) l_.unlock(l_.context);
    }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;

private:
    const Lock& l_;
};

class FluidPlayer : public MidiPlayer {
public:
    FluidPlayer(fluid_synth_t* synth, fluid_player_t* player, const Lock& lock)
        : synth_(synth), player_(player), lock_(lock) {}
    ~FluidPlayer() override {
        // The synthesizer calls into its players while it renders, so a player is stopped and
        // deleted only under the lock. Notes already sounding belong to the synthesizer and would
        // ring on; -1 silences them on all channels.
        LockGuard guard(lock_);
        fluid_player_stop(player_);
        delete_fluid_player(player_);
        fluid_synth_all_sounds_off(synth_, -1);
    }
    FluidPlayer(const FluidPlayer&) = delete;
    FluidPlayer& operator=(const FluidPlayer&) = delete;

    bool load(const uint8_t* midi, size_t size) override {
        LockGuard guard(lock_);
        // FluidSynth copies the bytes, so the caller may free them at once. They are parsed only
        // when playback reaches them: true means queued, not valid MIDI. A second load adds to the
        // list.
        return fluid_player_add_mem(player_, midi, size) == FLUID_OK;
    }
    void play(int plays) override {
        LockGuard guard(lock_);
        // FluidSynth takes -1 here as repeating without end.
        fluid_player_set_loop(player_, plays);
        fluid_player_play(player_);
    }
    void stop() override {
        LockGuard guard(lock_);
        fluid_player_stop(player_);
        fluid_synth_all_sounds_off(synth_, -1);
    }

private:
    fluid_synth_t* synth_;
    fluid_player_t* player_;
    // Refers to the synthesizer's own Lock, so a setLock made after this player still reaches it.
    const Lock& lock_;
};

}  // namespace

struct MidiSynth::Fluid {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    Lock lock;
    ~Fluid() {
        // The synthesizer still uses its settings, so it goes first.
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }
};

const std::vector<std::string>& soundFontPlaces() {
    static const std::vector<std::string> places = {
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",    "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/soundfonts/default.sf2",       "/usr/share/soundfonts/FluidR3_GM.sf2",
        "/usr/share/sounds/sf2/default.sf2",       "/usr/local/share/soundfonts/default.sf2",
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
    };
    return places;
}

std::string findSoundFont() {
    for (const std::string& place : soundFontPlaces()) {
        // With an error_code a missing or unreadable place does not throw; it counts as absent.
        std::error_code ec;
        if (std::filesystem::is_regular_file(place, ec)) return place;
    }
    return "";
}

std::unique_ptr<MidiSynth> MidiSynth::create(const std::string& soundFont) {
    // FluidSynth's own log (missing presets, memory locking, parse errors once
    // per repeat) is not ours to show: we check the files and name them
    // ourselves. ORQ_FLUIDSYNTH_LOG=1 lets it through, for digging.
    const char* wanted = std::getenv("ORQ_FLUIDSYNTH_LOG");
    const bool showLog = wanted && std::strcmp(wanted, "1") == 0;
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
        fluid_set_log_function(level, showLog ? fluid_default_log_function : nullptr, nullptr);
    }

    auto fluid = std::make_unique<Fluid>();
    fluid->settings = new_fluid_settings();
    if (!fluid->settings) return nullptr;
    // The synthesizer is built from these settings, so they are set before new_fluid_synth.
    fluid_settings_setnum(fluid->settings, "synth.sample-rate", kAudioRate);
    // Samples come in as presets are chosen: a fraction of the load time and memory.
    fluid_settings_setint(fluid->settings, "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(fluid->settings, "synth.lock-memory", 0);
    fluid_settings_setnum(fluid->settings, "synth.gain", kMusicGain);
    // A track that comes round again goes on like one continuous piece: the notes
    // still ringing at its end are not cut off at the seam.
    fluid_settings_setint(fluid->settings, "player.reset-synth", 0);
    fluid->synth = new_fluid_synth(fluid->settings);
    if (!fluid->synth) return nullptr;

    std::unique_ptr<MidiSynth> synth(new MidiSynth(std::move(fluid)));
    const std::string path = soundFont.empty() ? findSoundFont() : soundFont;
    // The last argument, 1, makes the channels take their presets anew from this SoundFont.
    if (!path.empty()) synth->soundFontId_ = fluid_synth_sfload(synth->fluid_->synth, path.c_str(), 1);
    // The synthesizer is returned even so. A SoundFont given by name that fails to load is
    // reported, not replaced by one from the standard places.
    if (synth->soundFontId_ < 0) {
        std::string places;
        if (!soundFont.empty()) {
            places = soundFont;
        } else {
            for (const std::string& place : soundFontPlaces()) places += (places.empty() ? "" : ", ") + place;
        }
        std::fprintf(stderr, "orq: no General MIDI SoundFont found (looked in %s); the music is silent\n",
                     places.c_str());
        synth->soundFontId_ = -1;
    }
    return synth;
}

MidiSynth::MidiSynth(std::unique_ptr<Fluid> fluid) : fluid_(std::move(fluid)) {}
MidiSynth::~MidiSynth() = default;

std::unique_ptr<MidiPlayer> MidiSynth::newPlayer() {
    LockGuard guard(fluid_->lock);
    fluid_player_t* player = new_fluid_player(fluid_->synth);
    if (!player) return nullptr;
    return std::make_unique<FluidPlayer>(fluid_->synth, player, fluid_->lock);
}

// Scales the base gain: a volume of 0.5 gives 0.25.
void MidiSynth::setVolume(float volume) { fluid_synth_set_gain(fluid_->synth, kMusicGain * volume); }

// Left starts at out[0] and right at out[1], both in steps of 2: frame 3 lands in out[6] and
// out[7]. out must hold 2 * frames floats.
void MidiSynth::render(float* out, int frames) { fluid_synth_write_float(fluid_->synth, frames, out, 0, 2, out, 1, 2); }

void MidiSynth::setLock(void (*lock)(void*), void (*unlock)(void*), void* context) { fluid_->lock = {lock, unlock, context}; }
