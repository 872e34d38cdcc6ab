#include "platform/audio/midi_synth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "midi/midi_presets.h"
#include "platform/files/data_file.h"
#include "platform/system/printable.h"

// The largest General MIDI SoundFonts are a few hundred MB; samples load as
// presets are chosen, so this is a cap on a mistake, not on memory.
constexpr size_t kMaxSoundFontBytes = size_t{2} << 30;

// Channels beyond the sixteen a MIDI file can reach hold the presets of the
// track about to play, one each, so that their samples are read in before it
// plays and not on the audio thread when its program changes come.
// FluidSynth's player keeps its notes-playing flags for sixteen channels only,
// yet the first of its callbacks after fluid_player_stop() (or a seek) walks
// and clears them for every channel of the synthesizer: past its own memory,
// into the heap's. So no player here is ever left stopped for the audio
// thread to see: stopping one replaces it (FluidPlayer::stop).
constexpr int kHoldingChannels = 16;
constexpr int kSynthChannels = kMidiChannels + kHoldingChannels;

namespace {

using LockGuard = AudioLockGuard;

class FluidPlayer;

// What the synthesizer shares with its players; guarded by lock.
struct SynthState {
    fluid_synth_t* synth = nullptr;
    AudioLock lock;
    // Held by the thread that brings a track's samples in (reading them from
    // the SoundFont takes milliseconds), which does so outside lock: the audio
    // thread renders silence for the music meanwhile instead of waiting for
    // it or rendering the synthesizer while its presets change. The audio
    // thread only tries it; nobody waits for it while holding lock.
    std::mutex changing;
    // While the SoundFont loads, only the loading thread touches synth: the
    // players made meanwhile wait here, and nothing is rendered.
    bool loading = false;
    std::vector<FluidPlayer*> waiting;
    int soundFontId = -1;
    float volume = 1;     // the music volume
    float trackGain = 1;  // the playing track's own level
    void applyGain() const {
        // The loading thread owns the synthesizer until the font is in; it sets the gain then.
        if (!loading) fluid_synth_set_gain(synth, kMusicGain * volume * trackGain);
    }
    // What each holding channel holds; guarded by changing.
    std::array<std::optional<MidiPreset>, kHoldingChannels> held;
    // Tracks handed to waiting players so far, so that the loading thread
    // brings in those handed over while it brought in the others.
    int tracksWaiting = 0;
};

// Brings in the samples of the presets the track plays with and lets go of
// the others, outside the audio lock and while the audio thread leaves the
// synthesizer alone. Channels the track does not play on their default preset
// are given none.
void bringInPresets(SynthState& state, const MidiPresetUse& use) {
    if (state.soundFontId < 0) return;
    std::lock_guard changing(state.changing);
    std::vector<MidiPreset> wanted = use.chosen;
    for (int c = 0; c < kMidiChannels; ++c) {
        if (use.playsDefault[static_cast<size_t>(c)]) wanted.push_back(defaultPreset(c));
    }
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    // Holders keep what is still wanted, so that nothing is read twice.
    std::array<bool, kHoldingChannels> keep{};
    for (int h = 0; h < kHoldingChannels; ++h) {
        auto& held = state.held[static_cast<size_t>(h)];
        auto it = held ? std::find(wanted.begin(), wanted.end(), *held) : wanted.end();
        if (it == wanted.end()) continue;
        keep[static_cast<size_t>(h)] = true;
        wanted.erase(it);
    }
    int h = 0;
    for (const MidiPreset& preset : wanted) {
        while (h < kHoldingChannels && keep[static_cast<size_t>(h)]) ++h;
        if (h == kHoldingChannels) break;  // the rest load as they are chosen
        const int channel = kMidiChannels + h;
        if (fluid_synth_program_select(state.synth, channel, state.soundFontId, preset.bank, preset.program) ==
            FLUID_OK) {
            state.held[static_cast<size_t>(h)] = preset;
            keep[static_cast<size_t>(h)] = true;
        }
        ++h;
    }
    for (int k = 0; k < kHoldingChannels; ++k) {
        if (keep[static_cast<size_t>(k)] || !state.held[static_cast<size_t>(k)]) continue;
        fluid_synth_unset_program(state.synth, kMidiChannels + k);
        state.held[static_cast<size_t>(k)].reset();
    }
    for (int c = 0; c < kMidiChannels; ++c) {
        if (use.playsDefault[static_cast<size_t>(c)]) {
            const MidiPreset preset = defaultPreset(c);
            fluid_synth_program_select(state.synth, c, state.soundFontId, preset.bank, preset.program);
        } else {
            fluid_synth_unset_program(state.synth, c);
        }
    }
}

MidiPresetUse presetsOf(const std::vector<std::vector<uint8_t>>& tracks) {
    MidiPresetUse all;
    for (const std::vector<uint8_t>& track : tracks) {
        const MidiPresetUse one = midiPresetUse(track.data(), track.size());
        all.chosen.insert(all.chosen.end(), one.chosen.begin(), one.chosen.end());
        for (int c = 0; c < kMidiChannels; ++c) {
            all.playsDefault[static_cast<size_t>(c)] =
                all.playsDefault[static_cast<size_t>(c)] || one.playsDefault[static_cast<size_t>(c)];
        }
    }
    return all;
}

class FluidPlayer : public MidiPlayer {
public:
    // Without a player of its own yet it waits for the SoundFont.
    FluidPlayer(SynthState& state, fluid_player_t* player) : state_(state), player_(player) {}
    ~FluidPlayer() override {
        LockGuard guard(state_.lock);
        if (!player_) {
            std::erase(state_.waiting, this);
            return;
        }
        // Stopped and gone under one hold of the lock (see kHoldingChannels).
        delete_fluid_player(player_);
        fluid_synth_all_sounds_off(state_.synth, -1);
    }
    FluidPlayer(const FluidPlayer&) = delete;
    FluidPlayer& operator=(const FluidPlayer&) = delete;

    bool load(const uint8_t* midi, size_t size) override {
        {
            LockGuard guard(state_.lock);
            if (!player_) {
                // The loading thread brings its presets in once the SoundFont is in.
                tracks_.emplace_back(midi, midi + size);
                ++state_.tracksWaiting;
                return true;
            }
        }
        // A player of its own means the SoundFont is in: this thread brings the presets in.
        bringInPresets(state_, midiPresetUse(midi, size));
        LockGuard guard(state_.lock);
        // FluidSynth copies the file; it is read as it plays. The copy kept
        // here serves a fresh player when this one is stopped.
        tracks_.emplace_back(midi, midi + size);
        return fluid_player_add_mem(player_, midi, size) == FLUID_OK;
    }
    void play(int plays) override {
        LockGuard guard(state_.lock);
        stopped_ = false;
        if (!player_) {
            plays_ = plays;
            return;
        }
        fluid_player_set_loop(player_, plays);
        fluid_player_play(player_);
    }
    void stop() override {
        LockGuard guard(state_.lock);
        stopped_ = true;
        if (!player_) {
            plays_ = 0;
            return;
        }
        // Not fluid_player_stop(), whose next callback writes past the player
        // (see kHoldingChannels): a fresh player with the same tracks, which
        // starts them from their beginning when played again.
        delete_fluid_player(player_);
        fluid_synth_all_sounds_off(state_.synth, -1);
        player_ = new_fluid_player(state_.synth);
        if (!player_) return;  // stays silent, as a player without a track
        for (const std::vector<uint8_t>& track : tracks_) fluid_player_add_mem(player_, track.data(), track.size());
    }
    bool finished() const override {
        LockGuard guard(state_.lock);
        if (stopped_) return true;
        return player_ ? fluid_player_get_status(player_) == FLUID_PLAYER_DONE : plays_ == 0;
    }
    void setLevel(float gain) override {
        LockGuard guard(state_.lock);
        state_.trackGain = gain;
        state_.applyGain();
    }

    const std::vector<std::vector<uint8_t>>& tracks() const { return tracks_; }

    // Under the lock, once the SoundFont is in: the player proper, given the
    // tracks it was handed and started if it was asked to play.
    void begin() {
        player_ = new_fluid_player(state_.synth);
        if (!player_) return;  // stays silent, as a player without a track
        for (const std::vector<uint8_t>& track : tracks_) fluid_player_add_mem(player_, track.data(), track.size());
        if (plays_ != 0) {
            fluid_player_set_loop(player_, plays_);
            fluid_player_play(player_);
        }
    }

private:
    SynthState& state_;
    // Guarded by the lock; null while the player waits for the SoundFont.
    fluid_player_t* player_;
    // The tracks handed over, for the player proper or a fresh one.
    std::vector<std::vector<uint8_t>> tracks_;
    int plays_ = 0;         // asked while waiting (0: stopped)
    bool stopped_ = false;  // stopped and not played since
};

// The SoundFont's id in synth, or -1; without one, one line on standard error
// says where it was looked for.
int loadSoundFont(fluid_synth_t* synth, const std::string& path, const std::string& asked) {
    // No channel is given a preset yet: each track chooses its own.
    const int id = path.empty() ? -1 : fluid_synth_sfload(synth, path.c_str(), 0);
    if (id >= 0) return id;
    if (!path.empty()) {
        std::fprintf(stderr, "orq: %s is not a SoundFont FluidSynth can read; the music is silent\n",
                     printable(path).c_str());
        return -1;
    }
    std::string places;
    if (!asked.empty()) {
        places = asked;
    } else {
        for (const std::string& place : soundFontPlaces()) places += (places.empty() ? "" : ", ") + place;
    }
    places = printable(places);
    std::fprintf(stderr, "orq: no General MIDI SoundFont found (looked in %s); the music is silent\n", places.c_str());
    return -1;
}

// Whether the file a SoundFont is asked from may be handed to FluidSynth,
// which opens it by name on the loading thread: a FIFO or a device there
// would block that thread for good. Said on standard error when not.
bool soundFontFileUsable(const std::string& path) {
    std::string why;
    if (checkDataFile(path, why, kMaxSoundFontBytes)) return true;
    std::fprintf(stderr, "orq: cannot read the SoundFont %s (%s); the music is silent\n", printable(path).c_str(),
                 why.c_str());
    return false;
}

// Done on the loading thread once the SoundFont is in, or has failed.
void soundFontLoaded(SynthState& state, int id) {
    {
        LockGuard guard(state.lock);
        state.soundFontId = id;
    }
    // The samples of the tracks handed over meanwhile, read in while the
    // audio thread still renders silence without the synthesizer; again for
    // those handed over while they were read.
    int broughtIn = -1;
    for (;;) {
        std::vector<std::vector<uint8_t>> tracks;
        {
            LockGuard guard(state.lock);
            if (state.tracksWaiting == broughtIn) {
                state.loading = false;
                state.applyGain();
                for (FluidPlayer* player : state.waiting) player->begin();
                state.waiting.clear();
                return;
            }
            broughtIn = state.tracksWaiting;
            for (FluidPlayer* player : state.waiting)
                tracks.insert(tracks.end(), player->tracks().begin(), player->tracks().end());
        }
        bringInPresets(state, presetsOf(tracks));
    }
}

// The synthesizer and what its players share, owned jointly by the MidiSynth
// and its loading thread: a game that quits while the font still loads does
// not wait for it, and the thread, left to end by itself, then touches
// nothing but this.
struct FluidCore {
    fluid_settings_t* settings = nullptr;
    SynthState state;
    std::mutex loadMutex;
    bool abandoned = false;  // nobody waits for the font any more; guarded by loadMutex
    bool loaded = false;     // the loading thread is done; guarded by loadMutex
    ~FluidCore() {
        if (state.synth) delete_fluid_synth(state.synth);
        if (settings) delete_fluid_settings(settings);
    }
};

}  // namespace

struct MidiSynth::Fluid {
    std::shared_ptr<FluidCore> core = std::make_shared<FluidCore>();
    SynthState& state = core->state;
    std::string soundFont;
    std::thread loader;
    ~Fluid() {
        if (!loader.joinable()) return;
        std::unique_lock guard(core->loadMutex);
        if (core->loaded) {
            guard.unlock();
            loader.join();
            return;
        }
        core->abandoned = true;
        loader.detach();
    }
};

namespace {

void loadOnThread(const std::shared_ptr<FluidCore>& core, const std::string& path, const std::string& asked) {
    const int id = loadSoundFont(core->state.synth, path, asked);
    std::lock_guard guard(core->loadMutex);
    core->loaded = true;
    if (!core->abandoned) soundFontLoaded(core->state, id);
}

}  // namespace

const std::vector<std::string>& soundFontPlaces() {
    static const std::vector<std::string> places = {
        "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/soundfonts/default.sf2",    "/usr/share/soundfonts/FluidR3_GM.sf2",
        "/usr/share/sounds/sf2/default.sf2",    "/usr/local/share/soundfonts/default.sf2",
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
    };
    return places;
}

namespace {
// The file a path names, through any links ("default-GM.sf2" is often one).
std::string resolved(const std::string& path) {
    if (path.empty()) return path;
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(path, ec);
    return ec ? path : real.string();
}
}  // namespace

std::string findSoundFont() {
    for (const std::string& place : soundFontPlaces()) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(place, ec)) return place;
    }
    return "";
}

std::unique_ptr<MidiSynth> MidiSynth::make(const AudioLock& lock, SampleLoading loading) {
    // FluidSynth's own log (missing presets, memory locking, parse errors once
    // per repeat) is not ours to show: we check the files and name them
    // ourselves. ORQ_FLUIDSYNTH_LOG=1 lets it through, for digging.
    const char* wanted = std::getenv("ORQ_FLUIDSYNTH_LOG");
    const bool showLog = wanted && std::strcmp(wanted, "1") == 0;
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
        fluid_set_log_function(level, showLog ? fluid_default_log_function : nullptr, nullptr);
    }

    auto fluid = std::make_unique<Fluid>();
    fluid_settings_t*& settings = fluid->core->settings;
    settings = new_fluid_settings();
    if (!settings) return nullptr;
    fluid_settings_setnum(settings, "synth.sample-rate", kAudioRate);
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", loading == SampleLoading::AsChosen ? 1 : 0);
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    fluid_settings_setnum(settings, "synth.gain", kMusicGain);
    fluid_settings_setint(settings, "synth.midi-channels", kSynthChannels);
    // A track that comes round again goes on like one continuous piece: the notes
    // still ringing at its end are not cut off at the seam.
    fluid_settings_setint(settings, "player.reset-synth", 0);
    fluid->state.synth = new_fluid_synth(settings);
    if (!fluid->state.synth) return nullptr;
    fluid->state.lock = lock;
    return std::unique_ptr<MidiSynth>(new MidiSynth(std::move(fluid)));
}

std::unique_ptr<MidiSynth> MidiSynth::create(const std::string& soundFont, SampleLoading loading) {
    auto synth = make({}, loading);
    if (!synth) return nullptr;
    SynthState& state = synth->fluid_->state;
    const std::string path = soundFont.empty() ? findSoundFont() : soundFont;
    if (!path.empty() && !soundFontFileUsable(path)) return synth;
    state.soundFontId = loadSoundFont(state.synth, path, soundFont);
    if (state.soundFontId >= 0) synth->fluid_->soundFont = resolved(path);
    return synth;
}

std::unique_ptr<MidiSynth> MidiSynth::createLoadingSoundFont(const AudioLock& lock, const std::string& soundFont,
                                                             SampleLoading loading) {
    auto synth = make(lock, loading);
    if (!synth) return nullptr;
    SynthState& state = synth->fluid_->state;
    const std::string path = soundFont.empty() ? findSoundFont() : soundFont;
    synth->fluid_->soundFont = resolved(path);
    if (path.empty()) {
        state.soundFontId = loadSoundFont(state.synth, path, soundFont);
        return synth;
    }
    if (!soundFontFileUsable(path)) return synth;
    state.loading = true;
    try {
        synth->fluid_->loader = std::thread(loadOnThread, synth->fluid_->core, path, soundFont);
    } catch (const std::system_error&) {
        // No thread to be had: load it here, as create() does.
        state.loading = false;
        state.soundFontId = loadSoundFont(state.synth, path, soundFont);
    }
    return synth;
}

MidiSynth::MidiSynth(std::unique_ptr<Fluid> fluid) : fluid_(std::move(fluid)) {}
MidiSynth::~MidiSynth() = default;

bool MidiSynth::hasSoundFont() const {
    LockGuard guard(fluid_->state.lock);
    return !fluid_->state.loading && fluid_->state.soundFontId >= 0;
}

void MidiSynth::setVolume(float volume) {
    fluid_->state.volume = volume;
    fluid_->state.applyGain();
}

const std::string& MidiSynth::soundFont() const { return fluid_->soundFont; }

std::array<std::optional<MidiPreset>, kMidiChannels> MidiSynth::channelPresets() const {
    std::array<std::optional<MidiPreset>, kMidiChannels> presets;
    SynthState& state = fluid_->state;
    std::lock_guard changing(state.changing);
    LockGuard guard(state.lock);
    if (state.loading) return presets;
    for (int c = 0; c < kMidiChannels; ++c) {
        fluid_preset_t* preset = fluid_synth_get_channel_preset(state.synth, c);
        if (preset)
            presets[static_cast<size_t>(c)] =
                MidiPreset{fluid_preset_get_banknum(preset), fluid_preset_get_num(preset)};
    }
    return presets;
}

void MidiSynth::waitForSoundFont() {
    if (fluid_->loader.joinable()) fluid_->loader.join();
}

std::unique_ptr<MidiPlayer> MidiSynth::newPlayer() {
    SynthState& state = fluid_->state;
    LockGuard guard(state.lock);
    if (state.loading) {
        auto waiting = std::make_unique<FluidPlayer>(state, nullptr);
        state.waiting.push_back(waiting.get());
        return waiting;
    }
    fluid_player_t* player = new_fluid_player(state.synth);
    if (!player) return nullptr;
    return std::make_unique<FluidPlayer>(state, player);
}

void MidiSynth::render(float* out, int frames) {
    SynthState& state = fluid_->state;
    std::unique_lock changing(state.changing, std::try_to_lock);
    if (state.loading || !changing.owns_lock()) {
        std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
        return;
    }
    fluid_synth_write_float(state.synth, frames, out, 0, 2, out, 1, 2);
}
