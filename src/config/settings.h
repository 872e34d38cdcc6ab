#pragma once
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/atomic_write.h"
#include "platform/input/input.h"
#include "platform/video/scaler.h"
#include "platform/video/window_size.h"

// The player's settings file: plain "key = value" lines, "#" starts a comment
// line. Every key has a default, and the defaults change nothing of the game
// as designed: full screen, its own keys, full volume.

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
using ButtonNumber = Bounded<0, 32>;
using WindowCoordinate = Bounded<-100000, 100000>;
using WindowLength = Bounded<0, 100000>;

KeyList defaultKeys(Action action);

// Where the pause menu shows a setting; None: only the file (and maybe the
// command line) has it.
enum class SettingPage { None, Main, Display, Controls };

// Every key of the file, one row each: type, field, name in the file,
// default, the comment written above it; then the menu's page and label, the
// command-line option ("--name VALUE"; for a bool "--on" or "--on|--off")
// and its --help line ("|" between the two of a bool's pair). How the menu
// steps a setting follows from its type: a bool toggles, a Percent steps by
// tens, ScaleMode and WindowScale go round their choices, a KeyList is bound.
#define ORQ_SETTINGS(SETTING)                                                                                          \
    SETTING(bool, fullscreen, "fullscreen", true, "true: full screen; false: a window (Alt+Enter switches)",           \
            SettingPage::Display, "Full screen", "--fullscreen|--windowed",                                            \
            "play full screen (the default)|play in a window")                                                         \
    SETTING(WindowScale, windowScale, "window_scale", 0,                                                               \
            "window size as a whole multiple of 640 x 480; 0: the largest that fits the desktop",                      \
            SettingPage::Display, "Window size", "--scale N",                                                          \
            "window size: N times 640 x 480 (1 to 16; 0: the largest that fits)")                                      \
    SETTING(ScaleMode, scaleMode, "scale_mode", ScaleMode::Auto,                                                       \
            "integer: whole multiples only; fit: as large as the screen allows, sharp; auto: integer where "           \
            "that fills at least 75 % of the screen's height, else fit",                                               \
            SettingPage::Display, "Scale", "--scale-mode MODE",                                                        \
            "integer (whole multiples), fit (as large as the screen allows) or auto")                                  \
    SETTING(WindowCoordinate, windowX, "window_x", 0,                                                                  \
            "where the window's frame was last, and its inside size; "                                                 \
            "the game keeps these (0 x 0: placed as window_scale says)",                                               \
            SettingPage::None, "", "", "")                                                                             \
    SETTING(WindowCoordinate, windowY, "window_y", 0, "", SettingPage::None, "", "", "")                               \
    SETTING(WindowLength, windowWidth, "window_width", 0, "", SettingPage::None, "", "", "")                           \
    SETTING(WindowLength, windowHeight, "window_height", 0, "", SettingPage::None, "", "", "")                         \
    SETTING(Percent, musicVolume, "music_volume", 100,                                                                 \
            "music volume, 0 to 100; each step of 10 is 4.4 dB, 10 is -40 dB, 0 is off (- and = in play)",             \
            SettingPage::Main, "Music volume", "--music-volume V", "music volume, 0 to 100")                           \
    SETTING(Percent, effectsVolume, "effects_volume", 100, "sound effects volume, the same steps ([ and ] in play)",   \
            SettingPage::Main, "Effects volume", "--effects-volume V", "sound effects volume, 0 to 100")               \
    SETTING(bool, mute, "mute", false, "true: no sound at all (M switches)", SettingPage::Main, "Mute", "--mute",      \
            "start with sound and music off")                                                                          \
    SETTING(std::string, soundFont, "soundfont", "",                                                                   \
            "a General MIDI SoundFont (.sf2) for the music; empty: the first one installed", SettingPage::None, "",    \
            "--soundfont FILE", "the General MIDI SoundFont for the music")                                            \
    SETTING(std::string, music, "music", "rendered",                                                                   \
            "rendered: the tracks as rendered when the game was built, with the same synthesizer and "                 \
            "SoundFont (the least processor time and memory); live: played by FluidSynth as they go, as "              \
            "they also are whenever soundfont names one",                                                              \
            SettingPage::None, "", "", "")                                                                             \
    SETTING(bool, pauseAudioWhenInactive, "pause_audio_when_inactive", true,                                           \
            "true: music and effects pause while another window has the focus", SettingPage::None, "", "", "")         \
    SETTING(bool, pauseWhenInactive, "pause_when_inactive", true,                                                      \
            "true: a stage that loses the focus pauses, and the menu stays open when it comes back",                   \
            SettingPage::None, "", "", "")                                                                             \
    SETTING(bool, showKeyHint, "show_key_hint", true, "true: the title shows a line of the keys", SettingPage::None,   \
            "", "", "")                                                                                                \
    SETTING(Percent, stickThreshold, "stick_threshold", 50,                                                            \
            "how far, in percent, a pad's or joystick's stick must be pushed to count", SettingPage::None, "", "", "") \
    SETTING(ButtonNumber, joystickPauseButton, "joystick_pause_button", 0,                                             \
            "the button (1, 2...) that pauses on a joystick without a controller mapping; 0: any above the fourth",    \
            SettingPage::None, "", "", "")                                                                             \
    SETTING(KeyList, keyUp, "key_up", defaultKeys(Action::Up), "the keys of each action, comma-separated",             \
            SettingPage::Controls, "Up", "", "")                                                                       \
    SETTING(KeyList, keyDown, "key_down", defaultKeys(Action::Down), "", SettingPage::Controls, "Down", "", "")        \
    SETTING(KeyList, keyLeft, "key_left", defaultKeys(Action::Left), "", SettingPage::Controls, "Left", "", "")        \
    SETTING(KeyList, keyRight, "key_right", defaultKeys(Action::Right), "", SettingPage::Controls, "Right", "", "")    \
    SETTING(KeyList, keyFireBackwards, "key_fire_backwards", defaultKeys(Action::FireBackward), "",                    \
            SettingPage::Controls, "Fire backwards", "", "")                                                           \
    SETTING(KeyList, keyFireForwards, "key_fire_forwards", defaultKeys(Action::FireForward), "",                       \
            SettingPage::Controls, "Fire forwards", "", "")                                                            \
    SETTING(KeyList, keyStart, "key_start", defaultKeys(Action::Start), "keys that start the game on the title",       \
            SettingPage::Controls, "Start", "", "")                                                                    \
    SETTING(KeyList, keyPause, "key_pause", defaultKeys(Action::Pause), "keys that pause and resume a stage",          \
            SettingPage::Controls, "Pause", "", "")                                                                    \
    SETTING(Count, replaysKept, "replays_kept", 10,                                                                    \
            "how many of the last plays to keep as replays (in $XDG_DATA_HOME/orq/replays, on Windows "                \
            "%APPDATA%\\ORQ\\replays); 0: record none",                                                                \
            SettingPage::None, "", "", "")

struct Settings {
#define ORQ_SETTING_FIELD(type, field, name, fallback, ...) type field = fallback;
    ORQ_SETTINGS(ORQ_SETTING_FIELD)
#undef ORQ_SETTING_FIELD

    KeyBindings keyBindings() const;
    // The keys of one action in the settings.
    KeyList& keysOf(Action action);
};

// The name of an action's key in the file: "key_up"...
std::string_view actionSettingName(Action action);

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

// $XDG_CONFIG_HOME/orq, else ~/.config/orq (on Windows %APPDATA%\ORQ); ""
// when neither can be told.
std::string settingsFolder();

// The settings file of one player: read once at start, and merged into
// whenever something is changed in play.
struct SettingsFile {
    std::string path;  // "" for none: nothing is read or written
    Settings stored;   // as the file has it, with the changes made in play
    std::string text;  // the file as last read or written
    // Something is at path that could not be read (too large, a FIFO, not
    // readable): it is never written over, and changes in play last one run.
    bool locked = false;
    std::set<std::string> changed;  // the keys changed in play since the last save
    bool said = false;              // a failure to save has been said

    // Reads path; a missing file gives the defaults silently, an unreadable
    // one says so (and that changes will not be saved), and each bad line is
    // reported once on standard error.
    static SettingsFile load(const std::string& path);
    // Takes key name's value from current into stored, reads the file again
    // and writes it back with every key changed in play since the last save
    // set to this run's value, all under the file's lock; the other keys keep
    // what the file has now, so changes made meanwhile by another game or by
    // hand survive, and the later change of a key wins. False when nothing was
    // written; a failure is said once a run on standard error.
    bool remember(const Settings& current, std::string_view name);

private:
    void sayOnce(const std::string& text);
};
