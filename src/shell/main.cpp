/*
 * Starts the desktop game, runs it and returns its exit code. main turns the arguments into
 * options, loads a named replay, checks the record file and opens the trace before enterData, then
 * reads the settings and opens the window. A replay given at the start is watched and ends the
 * run. Otherwise MainLoop plays through a Platform built from the window, keys, audio, clock and
 * trace sink, the last two taken from the recorder when there is one. These objects hold
 * references to each other, so the order of declaration matters.
 */
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "config/command_line.h"
#include "config/overrides.h"
#include "config/settings.h"
#include "game/app.h"
#include "game/json_trace.h"
#include "platform/files/path_text.h"
#include "platform/platform.h"
#include "platform/system/message_box.h"
#include "platform/video/bmp.h"
#include "platform/video/picture_cache.h"
#include "platform/video/sdl_video.h"
#include "replay/replay_file.h"
#include "replay/replay_player.h"
#include "replay/replay_recorder.h"
#include "replay/replay_store.h"
#include "scenes/catalogue.h"
#include "scenes/scripts.h"
#include "shell/launch.h"
#include "shell/play_window.h"

namespace {

// Exit code when no window can be opened.
constexpr int kExitNoWindow = 1;

const Launch launch{"orq"};

// A refusal that ends the run before its window opens, as said last.
int refused(int code) {
    showRefusal(launch.lastSaid);
    return code;
}

// Call after enterData: the file names are handed on just as kindInfo gives them.
void preloadTitlePictures() {
    std::vector<PictureFile> pictures;
    for (Kind kind : TitleKinds()) {
        const KindInfo& k = kindInfo(kind);
        pictures.push_back({k.imageFile, k.width, k.height});
    }
    preloadPictures(std::move(pictures));
}

// The player's ship, as on the desktop icon.
void setWindowIcon(SdlVideo& video) {
    const KindInfo& ship = kindInfo(Kind::Jiki);
    Surface picture(ship.width, ship.height);
    // A picture that fails to load only leaves the icon unset; the start goes on.
    if (loadBmp(ship.imageFile, picture)) video.setIcon(picture);
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLineResult commandLine = parseCommandLine(argc, argv);
    if (!commandLine.ok()) {
        std::fprintf(stderr, "orq: %s\n%s", commandLine.error.c_str(), usageText().c_str());
        showRefusal("The game cannot start: " + commandLine.error + ".");
        return kExitUsage;
    }
    const CommandLine& options = commandLine.options;
    // Help is looked at before version, so a line asking for both prints the usage alone.
    if (options.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s\n", versionText().c_str());
        return 0;
    }

    // Files named on the command line are read, opened or named before the
    // game moves into its data folder.
    std::optional<Replay> replay;
    if (options.replayFile) {
        replay.emplace();
        if (!loadReplayFile(launch, *options.replayFile, *replay)) return refused(kExitUsage);
    }
    if (options.replayLink) {
        replay.emplace();
        if (!loadReplayLink(launch, *options.replayLink, *replay)) return refused(kExitUsage);
    }
    std::error_code ec;
    // Made absolute because the file is written after the run, when a relative name would be
    // resolved against the data folder. With ec, a failure gives an empty path instead of an
    // exception.
    const std::filesystem::path recordFile =
        options.recordFile ? std::filesystem::absolute(pathFromText(*options.recordFile), ec) : std::filesystem::path();
    // Found now, not after the play: the recording would be lost.
    if (options.recordFile && !recordFileWritable(launch, recordFile)) return refused(kExitUsage);
    // Options not given go in as empty strings. This stands before openTrace, so a trace named
    // like the replay is refused while that file is still untouched.
    if (outputIsInput(launch, {options.replayFile.value_or("")},
                      {options.traceFile.value_or(""), options.recordFile.value_or("")})) {
        return refused(kExitUsage);
    }
    TraceFile traceFile(nullptr, std::fclose);
    if (options.traceFile) {
        traceFile = openTrace(launch, *options.traceFile);
        if (!traceFile) return refused(kExitUsage);
    }

    std::string dataError;
    bool dataRefused = false;
    if (!enterData(launch, options.dataDir.value_or(""), dataError, dataRefused)) {
        // Two kinds of failure: a refusal shows what launch said last and exits with the usage
        // code, anything else shows dataError and exits with 1.
        if (dataRefused) return refused(kExitUsage);
        showStartupError(dataError);
        return 1;
    }
    if (replay && !replayPlaysHere(launch, options.replayFile.value_or("the replay link"), *replay, false)) {
        return refused(kExitUsage);
    }
    // Decoded while the window opens: the title's pictures are the first frame's.
    preloadTitlePictures();

    const std::string folder = settingsFolder();
    SettingsFile file = SettingsFile::load(folder.empty() ? "" : pathText(pathFromText(folder) / "settings.ini"));
    // current carries the command line's overrides while file.stored keeps the values as loaded.
    // player points at file, so file has to outlive it.
    PlayerSettings player{withOverrides(file.stored, options), &file};
    const Settings& s = player.current;

    LatchedInput keys;
    WindowOptions windowOptions;
    windowOptions.fullscreen = s.fullscreen;
    windowOptions.scale = s.windowScale;
    windowOptions.stickThreshold = s.stickThreshold;
    windowOptions.pauseButton = s.joystickPauseButton;
    windowOptions.scaleMode = s.scaleMode;
    // Only the size decides: 960 x 720 at x = -200 is passed on, while 0 x 720 leaves the place
    // unset.
    if (s.windowWidth > 0 && s.windowHeight > 0) {
        windowOptions.place = PixelRect{s.windowX, s.windowY, s.windowWidth, s.windowHeight};
    }
    if (!folder.empty()) windowOptions.padMappings = pathText(pathFromText(folder) / "gamecontrollerdb.txt");
    auto window = SdlVideo::open(keys, windowOptions);
    if (!window) return kExitNoWindow;
    setWindowIcon(*window);
    // Any value other than exactly "live" chooses the rendered music.
    auto audio = openAudioDevice(s.soundFont, s.music == "live" ? MusicPath::Live : MusicPath::Rendered);
    // Declared after traceFile, so it is destroyed first and its file is still open until then.
    std::optional<JsonTrace> trace;
    if (traceFile) trace.emplace(traceFile.get());
    JsonTrace* tracing = trace ? &*trace : nullptr;
    if (replay) return watchReplayInWindow(*replay, *window, keys, *audio, tracing, player);

    // The callback returns false when the player closed the window during the replay. It gets a
    // null trace, so a kept replay adds nothing to the trace file.
    offerKeptReplays(player, defaultReplayFolder(), [&](const Replay& kept) {
        bool closed = false;
        watchReplayInWindow(kept, *window, keys, *audio, nullptr, player, &closed);
        return !closed;
    });

    MainLoop loop;
    SystemClock systemClock;
    AnsweringClock answering(systemClock, loop);
    TraceSink noTrace;
    std::optional<PauseTracingClock> tracedClock;
    if (trace) tracedClock.emplace(answering, *trace);
    // The cast gives both arms the type ClockSource, so clock refers to the chosen object itself.
    // Time passes from systemClock through answering and, with a trace, through tracedClock.
    ClockSource& clock = tracedClock ? static_cast<ClockSource&>(*tracedClock) : answering;
    TraceSink& traceSink = trace ? static_cast<TraceSink&>(*trace) : noTrace;
    PlayWindow video(*window);
    // Without a seed option the time in whole seconds is used, so two starts within one second get
    // the same seed.
    const uint32_t seed = options.seed.value_or(static_cast<uint32_t>(std::time(nullptr)));

    // Every run is recorded: into the --record file, or else play by play
    // into the folder that keeps the last ones.
    ReplayStore store(options.recordFile ? std::filesystem::path() : defaultReplayFolder(), s.replaysKept);
    std::optional<ReplayRecorder> recorder;
    // With neither a record file nor an enabled store there is no recorder, and the platform gets
    // the plain clock and sink.
    if (options.recordFile || store.enabled()) {
        recorder.emplace(loop.recorded(), keys, clock, traceSink, recordingHeader(seed, s),
                         options.recordFile ? ReplayRecorder::Cut::WholeRun : ReplayRecorder::Cut::Plays);
        recorder->onPlay = [&](const Replay& play) { store.add(formatReplay(play), std::time(nullptr)); };
    }

    // The recorder wraps the clock and sink it was given, so the game must use the recorder's own;
    // handing over the inner ones would bypass it.
    Platform platform{video, keys, recorder ? recorder->clock() : clock, *audio,
                      recorder ? recorder->trace() : traceSink};
    usePlayerControls(platform, s);
    bool keysChanged = false;
    player.keysChanged = [&](const KeyBindings& changed) {
        keysChanged = true;
        if (recorder) recorder->changeKeys(changed);
    };
    // The run's recording, kept once the run is over; code becomes 1 when it
    // cannot be. Whether a replay was written.
    const auto keepRecording = [&](int& code, ReplayEnd end) {
        if (!recorder) return false;
        if (std::optional<Replay> last = recorder->finish(end)) {
            if (options.recordFile) {
                if (saveReplay(launch, recordFile, *last)) return true;
                code = 1;
            } else {
                // An empty result from add means that nothing was kept. Unlike a failed record
                // file, this leaves code as it is.
                return !store.add(formatReplay(*last), std::time(nullptr)).empty();
            }
        } else if (options.recordFile && keysChanged) {
            std::fprintf(stderr,
                         "orq: the keys were changed during the run, so it cannot be replayed; %s not written\n",
                         pathText(recordFile).c_str());
            code = 1;
        }
        return false;
    };
    // Set before run starts, as the callback does the closing work itself: it ends the trace and
    // keeps the recording. run has not returned a code at that point, so it uses one of its own,
    // 1.
    loop.onDisplayLost([&] {
        int lostCode = 1;
        traceQuit(tracing, lostCode, ReplayEnd::Close);
        if (keepRecording(lostCode, ReplayEnd::Close)) {
            std::fprintf(stderr, "orq: the play so far is kept as a replay\n");
        }
    });
    int code = loop.run(platform, seed, &player);
    // The trace gets the code from run; keepRecording comes after and may still turn the exit code
    // into 1. video.end() is Escape once the window has reported that key, otherwise Close.
    traceQuit(tracing, code, video.end());
    keepRecording(code, video.end());
    return code;
}
