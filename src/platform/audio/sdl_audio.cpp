// The sound card: one SDL audio device whose callback mixes the synthesizer
// and the effect voices into one stream.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/effect_mixer.h"
#include "platform/audio/music_source.h"
#include "platform/audio/offline_audio.h"
#include "platform/audio/output_stage.h"
#include "platform/audio/sdl_audio_tuning.h"
#include "platform/audio/sound_library_log.h"
#include "platform/system/background_task.h"

namespace {

class SdlAudio : public AudioDevice {
public:
    SdlAudio() = default;
    ~SdlAudio() override {
        // The callback stops before the synthesizer goes; a SoundFont still
        // loading is not waited for (its file may never answer), and its
        // thread no longer takes the device's lock once the synthesizer is gone.
        if (id_) SDL_PauseAudioDevice(id_, 1);
        making_.wait();
        made_.reset();
        synth_.reset();
        // The conversions take the device's lock: they finish first.
        for (auto& [sound, conversion] : converting_) conversion.wait();
        if (id_) SDL_CloseAudioDevice(id_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the device, paused until start(); false when there is none.
    bool open() {
        SDL_AudioSpec want{};
        want.freq = kAudioRate;
        want.format = AUDIO_S16SYS;
        want.channels = kAudioChannels;
        want.samples = kAudioDeviceFrames;
        want.callback = callback;
        want.userdata = this;
        // No changes allowed: SDL converts to whatever the card wants.
        id_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        return id_ != 0;
    }
    // Setting up the synthesizer takes milliseconds (FluidSynth's voices and
    // tables): it is made beside the game's start, and the game's first use
    // of the music waits for it. The callback plays the effects meanwhile.
    void makeSynth(const std::string& soundFont, MusicPath path) {
        making_ = BackgroundTask([this, soundFont, path] { made_ = openMusicSource(lock(), soundFont, path); });
        synthPending_ = true;
    }
    // What keeps the synthesizer's users and the callback apart.
    AudioLock lock() { return {lockDevice, unlockDevice, this}; }
    void start() { SDL_PauseAudioDevice(id_, 0); }

    // Converting a sound (resampling it, mostly) takes milliseconds: it is
    // done on a thread of its own, so the first frame does not wait for the
    // effects, and a sound asked for before it is converted waits for it.
    int addSound(const PcmFormat& format, const uint8_t* data, size_t size) override {
        if (!convertibleToDeviceFormat(format)) return -1;
        SDL_LockAudioDevice(id_);
        const int sound = mixer_.add({});
        SDL_UnlockAudioDevice(id_);
        converting_[sound] =
            std::async(kEffectConversionLaunch, [this, sound, format, bytes = std::vector<uint8_t>(data, data + size)] {
                std::vector<int16_t> samples;
                convertToDeviceFormat(format, bytes.data(), bytes.size(), samples);
                SDL_LockAudioDevice(id_);
                mixer_.replace(sound, std::move(samples));
                SDL_UnlockAudioDevice(id_);
            });
        return sound;
    }
    void restartSound(int sound) override {
        converted(sound);
        SDL_LockAudioDevice(id_);
        mixer_.restart(sound);
        SDL_UnlockAudioDevice(id_);
    }
    void removeSound(int sound) override {
        converted(sound);
        SDL_LockAudioDevice(id_);
        mixer_.remove(sound);
        SDL_UnlockAudioDevice(id_);
    }
    bool hasSynth() const override { return synth() != nullptr; }
    std::unique_ptr<MidiPlayer> newMidiPlayer() override { return synth() ? synth()->newPlayer() : nullptr; }
    std::string soundFont() const override { return synth() ? synth()->soundFont() : ""; }
    bool audible() const override { return true; }
    void setVolumes(float music, float effects) override {
        SDL_LockAudioDevice(id_);
        musicVolume_ = music;
        if (synth_) synth_->setVolume(music);
        mixer_.setGain(effects);
        SDL_UnlockAudioDevice(id_);
    }
    void setPaused(bool paused) override { SDL_PauseAudioDevice(id_, paused ? 1 : 0); }

    static void callback(void* self, Uint8* stream, int len) {
        auto* audio = static_cast<SdlAudio*>(self);
        auto* out = reinterpret_cast<int16_t*>(stream);
        const int frames = len / static_cast<int>(sizeof(int16_t) * kAudioChannels);
        audio->output_.render(audio->synth_.get(), audio->mixer_, out, frames);
    }

private:
    // The synthesizer, once made; the callback takes it up under the lock.
    MusicSource* synth() const {
        if (synthPending_) {
            synthPending_ = false;
            making_.wait();
            if (!made_) std::fprintf(stderr, "orq: cannot start the music; it is silent\n");
            SDL_LockAudioDevice(id_);
            synth_ = std::move(made_);
            if (synth_) synth_->setVolume(musicVolume_);
            SDL_UnlockAudioDevice(id_);
        }
        return synth_.get();
    }

    // Returns once the sound's samples are in the mixer.
    void converted(int sound) {
        const auto it = converting_.find(sound);
        if (it == converting_.end()) return;
        it->second.get();
        converting_.erase(it);
    }

    static void lockDevice(void* self) { SDL_LockAudioDevice(static_cast<SdlAudio*>(self)->id_); }
    static void unlockDevice(void* self) { SDL_UnlockAudioDevice(static_cast<SdlAudio*>(self)->id_); }

    SDL_AudioDeviceID id_ = 0;
    // Made by making_ into made_, then taken up into synth_ by synth().
    mutable BackgroundTask making_;
    mutable std::unique_ptr<MusicSource> made_;
    mutable bool synthPending_ = false;
    mutable std::unique_ptr<MusicSource> synth_;
    float musicVolume_ = 1.0f;
    EffectMixer mixer_;
    OutputMix output_;
    std::map<int, std::future<void>> converting_;  // by sound; touched only by the game's thread
};

std::unique_ptr<AudioDevice> silent(const std::string& why) {
    static bool said = false;
    if (!said) std::fprintf(stderr, "orq: %s; the game runs without sound\n", why.c_str());
    said = true;
    return std::make_unique<OfflineAudio>();
}

}  // namespace

std::unique_ptr<AudioDevice> openAudioDevice(const std::string& soundFont, MusicPath path) {
    QuietSoundLibraries quiet;  // while the device opens
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silent(std::string("no sound device (") + SDL_GetError() + ")");
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::strcmp(driver, "dummy") == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return silent(std::string("no sound device (audio driver ") + (driver ? driver : "none") + ")");
    }
    auto audio = std::make_unique<SdlAudio>();
    if (!audio->open()) {
        const std::string why = std::string("no sound device (") + SDL_GetError() + ")";
        audio.reset();
        return silent(why);
    }
    audio->makeSynth(soundFont, path);
    audio->start();
    return audio;
}
