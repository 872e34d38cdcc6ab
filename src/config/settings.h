#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"
#include "platform/atomic_write.h"
#include "platform/window_size.h"

// The player's settings file: plain "key = value" lines, "#" starts a comment
// line. Everything has a default that keeps the game as it was made.

// A whole number that the file must keep within Min..Max.
template <int Min, int Max>
struct Bounded {
    static constexpr int min = Min;
    static constexpr int max = Max;
    constexpr Bounded(int v = Min) : value(v) {}
    constexpr operator int() const { return value; }
    int value;
};
using Percent = Bounded<0, 100>;
using WindowScale = Bounded<0, kMaxWindowScale>;
using Count = Bounded<0, 1000000>;

KeyList originalKeys(Action action);

// Every key of the file, one line each: type, field, name in the file,
// default, the comment written above it.
#define ORQ_SETTINGS(SETTING)                                                                                 \
    SETTING(bool, fullscreen, "fullscreen", true, "true: full screen; false: a window (Alt+Enter switches)")   \
    SETTING(WindowScale, windowScale, "window_scale", 0,                                                      \
            "window size as a whole multiple of 640 x 480; 0: the largest that fits the desktop")             \
    SETTING(Percent, musicVolume, "music_volume", 100, "music volume, 0 to 100 (- and = change it in play)")  \
    SETTING(Percent, effectsVolume, "effects_volume", 100, "sound effects volume, 0 to 100 ([ and ] in play)") \
    SETTING(bool, mute, "mute", false, "true: no sound at all (M switches)")                                  \
    SETTING(std::string, soundFont, "soundfont", "",                                                          \
            "a General MIDI SoundFont (.sf2) for the music; empty: the first one installed")                  \
    SETTING(bool, pauseAudioWhenInactive, "pause_audio_when_inactive", true,                                  \
            "true: music and effects pause while another window has the focus")                               \
    SETTING(Percent, stickThreshold, "stick_threshold", 50,                                                   \
            "how far, in percent, a game controller's stick must be pushed to count")                         \
    SETTING(KeyList, keyUp, "key_up", originalKeys(Action::Up), "the keys of each action, comma-separated")   \
    SETTING(KeyList, keyDown, "key_down", originalKeys(Action::Down), "")                                     \
    SETTING(KeyList, keyLeft, "key_left", originalKeys(Action::Left), "")                                     \
    SETTING(KeyList, keyRight, "key_right", originalKeys(Action::Right), "")                                  \
    SETTING(KeyList, keyFireBackwards, "key_fire_backwards", originalKeys(Action::FireBackward), "")          \
    SETTING(KeyList, keyFireForwards, "key_fire_forwards", originalKeys(Action::FireForward), "")             \
    SETTING(KeyList, keyStart, "key_start", originalKeys(Action::Start), "keys that start the game on the title") \
    SETTING(KeyList, keyPause, "key_pause", originalKeys(Action::Pause), "keys that pause and resume a stage") \
    SETTING(Count, replaysKept, "replays_kept", 10,                                                           \
            "how many of the last plays to keep as replays (in $XDG_DATA_HOME/orq/replays); 0: record none")

struct Settings {
#define ORQ_SETTING_FIELD(type, field, name, fallback, comment) type field = fallback;
    ORQ_SETTINGS(ORQ_SETTING_FIELD)
#undef ORQ_SETTING_FIELD

    KeyBindings keyBindings() const;
};

// One line the reader could not use.
struct SettingsProblem {
    int line;
    std::string what;
};

// Reads the text of a settings file over the defaults in settings. Lines it
// cannot use are left out and listed; a later line for the same key wins.
void parseSettings(std::string_view text, Settings& settings, std::vector<SettingsProblem>& problems);

// The value of one key as the file writes it; "" for a key that is not in the list.
std::string settingText(const Settings& settings, std::string_view name);
// The names of every key, in file order.
std::vector<std::string_view> settingNames();

// A file of every key with its comment, each left at its default and commented out.
std::string settingsTemplate();
// text with key set to value: the key's own line is replaced (else its
// commented default, else the line is added at the end); the rest is kept.
std::string withSetting(std::string_view text, std::string_view name, std::string_view value);

// $XDG_CONFIG_HOME/orq, else ~/.config/orq; "" when neither can be told.
std::string settingsFolder();

// The settings file of one player: read once at start, rewritten whenever
// something is changed in play.
struct SettingsFile {
    std::string path;  // "" for none: nothing is read or written
    Settings stored;   // as the file has it, without one-run overrides
    std::string text;  // the file as read, kept so a rewrite keeps its comments

    // Reads path; a missing file gives the defaults silently, an unreadable
    // one says so, and each bad line is reported once on standard error.
    static SettingsFile load(const std::string& path);
    // Takes key name's value from current into stored and rewrites the file
    // with it; the other keys keep what the file had. False (said on
    // standard error) when the file could not be written.
    bool remember(const Settings& current, std::string_view name);
};

