// orq-headless: runs the real game with an off-screen back buffer, a
// simulated clock and scripted input, and reports what happens as JSON Lines.
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "config/command_line.h"
#include "config/settings.h"
#include "game/callbacks.h"
#include "game/game.h"
#include "game/json_trace.h"
#include "game/main_loop.h"
#include "game/startup.h"
#include "headless/autopilot.h"
#include "headless/bmp_writer.h"
#include "headless/input_script.h"
#include "headless/session.h"
#include "platform/files/path_text.h"
#include "platform/platform.h"
#include "replay/replay_file.h"
#include "replay/replay_player.h"
#include "replay/replay_recorder.h"
#include "shell/launch.h"

namespace {

const Launch launch{"orq-headless"};

struct Options {
    int frames = 600;
    uint32_t seed = static_cast<uint32_t>(std::time(nullptr));
    std::string inputFile;
    std::string traceFile;
    bool state = false;
    std::map<int, std::vector<std::string>> shots;
    std::string dataDir;
    bool autopilot = false;
    bool god = false;
    std::string recordFile;
    std::string replayFile;
    std::string replayLink;
    std::string settingsFile;
};

constexpr const char* kUsage =
    "usage: orq-headless [--frames N] [--seed S] [--input FILE] [--trace FILE|-] [--state]\n"
    "                    [--shot F:PATH]... [--data DIR] [--autopilot] [--god] [--record FILE]\n"
    "                    [--settings FILE]\n"
    "       orq-headless --replay FILE [--trace FILE|-] [--state] [--shot F:PATH]... [--data DIR]\n"
    "       orq-headless --replay-link URL [...as for --replay]\n";

// A requested shot or replay could not be written; a bad command line gives 2.
constexpr int kExitOutputLost = 1;

// Does not return, so callers can use the parsed value after it without a fallback.
[[noreturn]] void usage(const char* why) {
    std::fprintf(stderr, "orq-headless: %s\n%s", why, kUsage);
    std::exit(2);
}

// Leaves out untouched when the text is not a whole number in the range.
bool parseNumber(const std::string& text, long long low, long long high, long long& out) {
    const auto value = wholeNumber(text, low, high);
    if (value) out = *value;
    return value.has_value();
}

std::string range(const char* what, long long low, long long high) {
    return std::string(what) + " needs a whole number from " + std::to_string(low) + " to " + std::to_string(high);
}

// Relative paths name places in the folder the runner was started in, even
// after it has moved into the data folder.
std::string fromStartingFolder(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(pathFromText(path), ec);
    // If the path cannot be made absolute it is used as given.
    return ec ? path : pathText(absolute);
}

Options parseOptions(int argc, char** argv) {
    Options o;
    bool runOptionGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage(("missing value after " + arg).c_str());
            return argv[++i];
        };
        long long n = 0;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (arg == "--frames") {
            if (!parseNumber(value(), 0, INT_MAX, n)) usage(range("--frames", 0, INT_MAX).c_str());
            o.frames = static_cast<int>(n);
        } else if (arg == "--seed") {
            if (!parseNumber(value(), 0, UINT32_MAX, n)) usage(range("--seed", 0, UINT32_MAX).c_str());
            o.seed = static_cast<uint32_t>(n);
        } else if (arg == "--input") {
            o.inputFile = value();
        } else if (arg == "--trace") {
            o.traceFile = value();
            if (o.traceFile != "-") o.traceFile = fromStartingFolder(o.traceFile);
        } else if (arg == "--state") {
            o.state = true;
        } else if (arg == "--shot") {
            const std::string shot = value();
            const auto colon = shot.find(':');
            if (colon == std::string::npos || colon + 1 == shot.size()) usage("--shot needs FRAME:PATH");
            // Frame 0 is never shown: the first picture comes with frame 1.
            if (!parseNumber(shot.substr(0, colon), 1, INT_MAX, n)) usage(range("--shot's frame", 1, INT_MAX).c_str());
            o.shots[static_cast<int>(n)].push_back(fromStartingFolder(shot.substr(colon + 1)));
        } else if (arg == "--autopilot") {
            o.autopilot = true;
        } else if (arg == "--god") {
            o.god = true;
        } else if (arg == "--data") {
            o.dataDir = value();
        } else if (arg == "--record") {
            o.recordFile = fromStartingFolder(value());
        } else if (arg == "--replay") {
            o.replayFile = value();
        } else if (arg == "--replay-link") {
            o.replayLink = value();
        } else if (arg == "--settings") {
            o.settingsFile = fromStartingFolder(value());
        } else {
            usage(("unknown option " + arg).c_str());
        }
        if (arg == "--frames" || arg == "--seed" || arg == "--input" || arg == "--autopilot" || arg == "--god" ||
            arg == "--record" || arg == "--settings") {
            runOptionGiven = true;
        }
    }
    // A replay brings its own frames, seed and input.
    if ((!o.replayFile.empty() || !o.replayLink.empty()) && runOptionGiven) {
        usage("--replay takes its frames, seed, input and runner options from the replay file");
    }
    if (!o.replayFile.empty() && !o.replayLink.empty()) usage("--replay and --replay-link exclude each other");
    return o;
}

// Time 1000 * F / 60 ms at frame F, plus every blocking wait so far.
class RunnerClock : public ClockSource {
public:
    RunnerClock(JsonTrace& trace, const int& frame) : trace_(trace), frame_(frame) {}
    // The unsigned long long factor keeps the product from overflowing: frame 90 gives 1500 ms.
    // frame_ refers to main's counter, so time moves when that is raised.
    uint32_t now() override { return waited_ + static_cast<uint32_t>(1000ull * frame_ / 60); }
    // Does not sleep: the wait is traced and added to the simulated time.
    void block(uint32_t ms) override {
        trace_.pause(ms);
        waited_ += ms;
    }

private:
    JsonTrace& trace_;
    const int& frame_;
    uint32_t waited_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);

    InputScript script;
    if (!options.inputFile.empty()) {
        std::string error;
        if (!script.load(options.inputFile, error)) {
            std::fprintf(stderr, "orq-headless: %s\n", error.c_str());
            return 2;
        }
    }

    {
        std::vector<std::string> outputs = {options.traceFile, options.recordFile};
        for (const auto& [shotFrame, paths] : options.shots) outputs.insert(outputs.end(), paths.begin(), paths.end());
        if (outputIsInput(launch, {options.replayFile, options.inputFile}, outputs)) return 2;
    }
    if (!options.recordFile.empty() && !recordFileWritable(launch, options.recordFile)) return 2;

    // Read before the game moves into its data folder.
    Replay replay;
    const bool replaying = !options.replayFile.empty() || !options.replayLink.empty();
    const bool recording = !options.recordFile.empty();
    if (!options.replayFile.empty() && !loadReplayFile(launch, options.replayFile, replay)) return 2;
    if (!options.replayLink.empty() && !loadReplayLink(launch, options.replayLink, replay)) return 2;

    TraceFile traceFile(nullptr, std::fclose);
    if (!options.traceFile.empty()) {
        traceFile = openTrace(launch, options.traceFile);
        if (!traceFile) return 2;
    }
    std::FILE* traceOut = traceFile.get();

    std::string dataError;
    bool dataRefused = false;
    if (!enterData(launch, options.dataDir, dataError, dataRefused)) return dataRefused ? 2 : 1;
    // The game's own data folder: its checksum is the one a replay must match.
    const std::string replayName = options.replayLink.empty() ? options.replayFile : "the replay link";
    if (replaying && !replayPlaysHere(launch, replayName, replay, true)) return 2;
    const bool god = replaying ? !replay.runnerOptions.empty() : options.god;

    // Two counts: the passes of the main loop, which the input script and the
    // clock go by (one each 1/60 s, the menu's too), and the game's frames,
    // which number the trace and the shots as the window numbers them.
    int frame = replaying ? replay.start.frame : 0;
    JsonTrace trace(traceOut);
    trace.countFrom(frame);
    RunnerClock runnerClock(trace, frame);
    LatchedInput input;
    TraceSink* gameTrace = &trace;
    ClockSource* gameClock = &runnerClock;

    std::optional<ReplayPlayer> player;
    std::optional<PauseTracingClock> replayClock;
    if (replaying) {
        player.emplace(replay, input, trace);
        player->onTitleReturn = [] { restartGame(); };
        replayClock.emplace(player->clock(), trace);
        gameTrace = &player->trace();
        gameClock = &*replayClock;
    }
    // A settings file the menu reads and writes; without one, the defaults
    // and nothing is written.
    std::optional<SettingsFile> settingsFile;
    std::optional<PlayerSettings> settings;
    if (!options.settingsFile.empty()) {
        settingsFile.emplace(SettingsFile::load(options.settingsFile));
        settings.emplace(PlayerSettings{settingsFile->stored, &*settingsFile, {}});
    }
    MainLoop loop;
    std::optional<ReplayRecorder> recorder;
    if (recording) {
        Replay header = settings ? recordingHeader(options.seed, settings->current) : recordingHeader(options.seed);
        if (options.god) header.runnerOptions = {"god"};
        recorder.emplace(loop.recorded(), input, runnerClock, trace, header, ReplayRecorder::Cut::WholeRun);
        gameTrace = &recorder->trace();
        gameClock = &recorder->clock();
    }

    if (settings) {
        settings->keysChanged = [&](const KeyBindings& keys) {
            if (recorder) recorder->changeKeys(keys);
        };
    }
    HeadlessSession session(options.seed, gameTrace, gameClock, replaying ? &replay.start : nullptr, &input,
                            settings ? &*settings : nullptr, &loop);
    Game& game = session.game();
    if (replaying) {
        session.bindKeys(replayKeys(replay));
        session.setStickThreshold(replay.stickThreshold);
    }
    ReplayEnd end = ReplayEnd::Close;
    bool escaped = false;  // the last pass was Escape's, and ran no frame

    session.video.onNextEvent = [&]() {
        // Each pass of the main loop begins the next frame.
        if (replaying && player->finished()) {
            if (replay.end != ReplayEnd::Escape) return WindowEvent::Close;
            ++frame;
            escaped = true;
            return WindowEvent::EscapePressed;
        }
        if (!replaying && frame >= options.frames) return WindowEvent::Close;
        ++frame;
        KeySet keys = script.keysAt(frame);
        if (keys.count("escape")) {
            // In the menu Escape only steps back; elsewhere it ends the run.
            if (!loop.paused()) {
                end = ReplayEnd::Escape;
                escaped = true;
            }
            return WindowEvent::EscapePressed;
        }
        if (god) keepPlayerAlive(game);
        if (options.autopilot) keys.merge(autopilotKeys(game));
        if (!replaying) script.apply(keys, input);
        return WindowEvent::None;
    };
    bool outputLost = false;  // a shot or the replay not written
    auto pendingShots = options.shots;
    session.video.onPresent = [&](const Surface& back) {
        if (options.state) trace.state(game);
        auto shots = pendingShots.find(trace.frame());
        if (shots == pendingShots.end()) return;
        for (const std::string& path : shots->second) {
            if (!writeBmp(path, back)) {
                std::fprintf(stderr, "orq-headless: cannot write %s\n", path.c_str());
                outputLost = true;
            }
        }
        pendingShots.erase(shots);
    };

    int code = session.run();
    // Escape's is the frame that did not run.
    trace.quit(code, trace.frame() + (escaped ? 1 : 0));
    // A trace cut short by a full disc is a failed run, as a lost shot is.
    if (traceOut && (std::fflush(traceOut) != 0 || std::ferror(traceOut))) {
        launch.say("the trace is not written whole: " + std::string(std::strerror(errno)));
        outputLost = true;
    }
    // A shot asked for and not written is a failed run, whatever the game did.
    for (const auto& [shotFrame, paths] : pendingShots) {
        for (const std::string& path : paths) {
            std::fprintf(stderr, "orq-headless: the run ended before frame %d was shown; %s was not written\n",
                         shotFrame, path.c_str());
        }
        outputLost = true;
    }
    if (recorder) {
        const std::optional<Replay> recorded = recorder->finish(end);
        if (!recorded) {
            std::fprintf(
                stderr,
                "orq-headless: the keys were changed during the run, so it cannot be replayed; %s not written\n",
                options.recordFile.c_str());
            outputLost = true;
        } else if (!saveReplay(launch, options.recordFile, *recorded)) {
            outputLost = true;
        }
    }
    return code == 0 && outputLost ? kExitOutputLost : code;
}
