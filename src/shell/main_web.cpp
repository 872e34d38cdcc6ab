// The game's entry in a web page. The page has put the data at /data, the
// player's own folder (settings and replays) at $HOME, and turned its address
// into the command line (a replay to watch and a trace to write, or nothing).
// A page is never closed by the game: Escape ends the play and the title
// comes back.
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "config/command_line.h"
#include "config/overrides.h"
#include "config/settings.h"
#include "game/app.h"
#include "game/json_trace.h"
#include "platform/platform.h"
#include "platform/system/message_box.h"
#include "platform/video/sdl_video.h"
#include "replay/replay_file.h"
#include "replay/replay_player.h"
#include "replay/replay_recorder.h"
#include "replay/replay_store.h"
#include "shell/launch.h"
#include "shell/play_window.h"

namespace {

constexpr const char* kPageDataFolder = "/data";

const Launch launch{"orq"};

// Watches the replay once, writing its trace if asked; the page then shows
// the title. The trace file is complete when this returns.
void watchReplay(const Replay& replay, SdlVideo& window, LatchedInput& windowKeys, AudioDevice& audio,
                 const std::optional<std::string>& traceName, PlayerSettings& settings) {
    TraceFile traceFile(traceName ? openTrace(launch, *traceName) : TraceFile(nullptr, std::fclose));
    std::optional<JsonTrace> trace;
    if (traceFile) trace.emplace(traceFile.get());
    watchReplayInWindow(replay, window, windowKeys, audio, trace ? &*trace : nullptr, settings);
}

// One play from the title until Escape, recorded into the replay folder.
void play(SdlVideo& window, LatchedInput& keys, AudioDevice& audio, PlayerSettings& player, ReplayStore& store,
          uint32_t seed) {
    const Settings& s = player.current;
    SystemClock systemClock;
    MainLoop loop;
    AnsweringClock clock(systemClock, loop);
    TraceSink noTrace;
    PlayWindow video(window);
    std::optional<ReplayRecorder> recorder;
    if (store.enabled()) {
        recorder.emplace(loop.recorded(), keys, clock, noTrace, recordingHeader(seed, s), ReplayRecorder::Cut::Plays);
        recorder->onPlay = [&](const Replay& play) { store.add(formatReplay(play), std::time(nullptr)); };
    }
    Platform platform{video, keys, recorder ? recorder->clock() : clock, audio, recorder ? recorder->trace() : noTrace};
    usePlayerControls(platform, s);
    loop.run(platform, seed, &player);
    if (recorder) {
        if (std::optional<Replay> last = recorder->finish(video.end()))
            store.add(formatReplay(*last), std::time(nullptr));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLineResult commandLine = parseCommandLine(argc, argv);
    if (!commandLine.ok()) {
        std::fprintf(stderr, "orq: %s\n", commandLine.error.c_str());
        showStartupError("The page's address asks for something the game does not know: " + commandLine.error);
        return kExitUsage;
    }
    const CommandLine& options = commandLine.options;

    // What goes wrong is said on standard error too (the browser's console).
    std::optional<Replay> replay;
    if (options.replayFile) {
        replay.emplace();
        if (!loadReplayFile(launch, *options.replayFile, *replay)) {
            showStartupError("The replay cannot be watched: it is not a replay of this game.");
            return kExitUsage;
        }
    }
    std::string error;
    // The page's own folder is always named, so a refusal is a damaged package too.
    if (bool refused = false; !enterData(launch, options.dataDir.value_or(kPageDataFolder), error, refused)) {
        showStartupError(
            "The game's data could not be read, so it cannot start. Reloading the page fetches it "
            "again.\n\n" +
            error);
        return 1;
    }
    if (replay && !replayPlaysHere(launch, *options.replayFile, *replay, false)) {
        showStartupError(
            "The replay cannot be watched here: it was made by another build of the game, or by the "
            "test runner.");
        return kExitUsage;
    }

    const std::string folder = settingsFolder();
    SettingsFile file = SettingsFile::load(folder.empty() ? "" : folder + "/settings.ini");
    PlayerSettings player{withOverrides(file.stored, options), &file};

    // The page sizes and scales the canvas and takes it full screen; the game
    // draws it at 640 x 480.
    LatchedInput keys;
    WindowOptions windowOptions;
    windowOptions.fullscreen = false;
    windowOptions.scale = 1;
    windowOptions.stickThreshold = player.current.stickThreshold;
    windowOptions.scaleMode = player.current.scaleMode;
    auto window = SdlVideo::open(keys, windowOptions);
    if (!window) {
        showStartupError("This browser cannot show the game's picture.");
        return 1;
    }
    // A page opens in the browser's window whatever the settings say: only
    // a key press or click may take it full screen.
    player.current.fullscreen = window->fullscreen();
    auto audio = openAudioDevice();

    if (replay) {
        watchReplay(*replay, *window, keys, *audio, options.traceFile, player);
        std::printf("orq: the replay has ended\n");
        std::fflush(stdout);
    }
    ReplayStore store(defaultReplayFolder(), player.current.replaysKept);
    // The menu's Replays page on the browser's folder of kept plays.
    offerKeptReplays(player, defaultReplayFolder(), [&](const Replay& kept) {
        watchReplayInWindow(kept, *window, keys, *audio, nullptr, player);
        return true;
    });
    for (;;) {
        play(*window, keys, *audio, player, store, options.seed.value_or(static_cast<uint32_t>(std::time(nullptr))));
    }
}
