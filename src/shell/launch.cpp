/*
 * Takes a run from the names on its command line to a replay that is played or saved, and reports
 * what goes wrong on the way. Loading a replay and checking that it plays here are separate steps;
 * the check belongs after enterData, because an old replay needs the checksum of the data files in
 * the current folder. watchReplayInWindow builds a platform around the recorded keys and clock and
 * runs the main loop on it. offerKeptReplays gives the menu the same loading and checking through
 * callbacks.
 */
#include "shell/launch.h"

#include <optional>

#include "config/data_checksum.h"
#include "config/data_search.h"
#include "config/settings.h"
#include "game/callbacks.h"
#include "game/json_trace.h"
#include "game/main_loop.h"
#include "game/play_checksum.h"
#include "game/replay_sharing.h"
#include "platform/files/atomic_write.h"
#include "platform/files/data_file.h"
#include "platform/files/path_text.h"
#include "platform/files/text_form.h"
#include "platform/platform.h"
#include "platform/system/printable.h"
#include "platform/system/process.h"
#include "replay/replay_link.h"
#include "replay/replay_list.h"
#include "replay/replay_player.h"
#include "shell/play_window.h"

#ifndef ORQ_VERSION
#define ORQ_VERSION "0.0.0"
#endif

void Launch::say(const std::string& text) const {
    std::fprintf(stderr, "%s: %s\n", program, text.c_str());
    lastSaid = text;
}

TraceFile openTrace(const Launch& launch, const std::string& name) {
    if (name == "-") return TraceFile(takeStandardOutput(), std::fclose);
    std::string why;
    TraceFile out(openOutputFile(name, why), std::fclose);
    // The null handle still goes back to the caller, who must test it; TraceFile does not call
    // fclose on null.
    if (!out) launch.say("cannot write trace file " + printable(name) + ": " + why);
    return out;
}

bool enterData(const Launch& launch, const std::string& option, std::string& error, bool& optionRefused) {
    const DataSearchOutcome data = enterGameData(option);
    optionRefused = data.optionRefused;
    if (!data.entered) {
        error = data.error;
        launch.say(error);
        return false;
    }
    if (!data.notice.empty()) launch.say(data.notice);
    return true;
}

bool loadReplayFile(const Launch& launch, const std::string& path, Replay& replay) {
    std::string error;
    if (loadReplay(path, replay, error)) return true;
    launch.say(error);
    return false;
}

std::string replayFromLink(const std::string& link, Replay& replay) {
    std::string text, error;
    if (!replayTextFromLink(link, text, error)) return error;
    // A link can fail in two places: an error in unpacking it comes back as it is, while
    // parseReplay's reason is made printable and wrapped in a sentence.
    if (!parseReplay(text, replay, error)) {
        return "The replay link does not hold a replay of this game (" + printable(error) + ").";
    }
    return "";
}

bool loadReplayLink(const Launch& launch, const std::string& link, Replay& replay) {
    const std::string refusal = replayFromLink(link, replay);
    if (refusal.empty()) return true;
    launch.say(refusal);
    return false;
}

bool replayPlaysHere(const Launch& launch, const std::string& path, const Replay& replay, bool runnerOptions) {
    std::string error;
    if (!runnerOptions && !replay.runnerOptions.empty()) {
        error = "this replay was made by orq-headless with --god; only orq-headless --replay plays it";
    } else {
        // Only a replay of the old format needs the data files read.
        replayFitsGame(replay, playChecksum(), replay.playChecksum.empty() ? dataChecksum() : "", error);
    }
    // The text in error alone decides; the result of replayFitsGame is not used, so a refusal has
    // to leave its reason there.
    if (!error.empty()) {
        launch.say(path + ": " + error);
        return false;
    }
    if (const std::string note = replayVersionNote(replay); !note.empty()) launch.say(note);
    return true;
}

Replay recordingHeader(uint32_t seed) {
    Replay header;
    header.gameVersion = ORQ_VERSION;
    header.playChecksum = playChecksum();
    header.seed = seed;
    return header;
}

// Records the same two settings that usePlayerControls applies. Keep the two functions in step, or
// a replay would run on other controls than the play did.
Replay recordingHeader(uint32_t seed, const Settings& player) {
    Replay header = recordingHeader(seed);
    header.keys = player.keyBindings();
    header.stickThreshold = player.stickThreshold;
    return header;
}

void usePlayerControls(Platform& platform, const Settings& player) {
    platform.keys = player.keyBindings();
    platform.stickThreshold = player.stickThreshold;
}

bool saveReplay(const Launch& launch, const std::filesystem::path& path, const Replay& replay) {
    std::string error;
    if (writeFileAtomically(path, encodeText(formatReplay(replay), newTextForm()), error)) return true;
    launch.say("the replay is lost: " + error);
    return false;
}

bool recordFileWritable(const Launch& launch, const std::filesystem::path& path) {
    std::string error;
    if (checkWritable(path, error)) return true;
    launch.say("--record: " + printable(error));
    return false;
}

namespace {

// Whether two names lead to the same file: the same file where both exist,
// else the same place once made absolute and tidied.
bool sameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    // equivalent gives false when it cannot compare, as when neither file exists yet, so the paths
    // are compared next. weakly_canonical resolves the part that exists and tidies the rest: with
    // runs a plain folder, runs/../a.txt and a.txt come out equal.
    std::error_code ec;
    if (fs::equivalent(pathFromText(a), pathFromText(b), ec)) return true;
    const fs::path left = fs::weakly_canonical(fs::absolute(pathFromText(a), ec), ec);
    const fs::path right = fs::weakly_canonical(fs::absolute(pathFromText(b), ec), ec);
    return !ec && left == right;
}

}  // namespace

bool outputIsInput(const Launch& launch, const std::vector<std::string>& inputs,
                   const std::vector<std::string>& outputs) {
    for (const std::string& out : outputs) {
        // An empty name stands for no file, and "-" for standard output, so neither is compared as
        // a path.
        if (out.empty() || out == "-") continue;
        for (const std::string& in : inputs) {
            if (in.empty() || !sameFile(in, out)) continue;
            launch.say(printable(out) + " is both read and written by this run; name another file to write");
            return true;
        }
    }
    return false;
}

void traceQuit(JsonTrace* trace, int code, ReplayEnd end) {
    // With the trace at frame 120, Escape gives 121 and another end gives 120.
    if (trace) trace->quit(code, trace->frame() + (end == ReplayEnd::Escape ? 1 : 0));
}

int watchReplayInWindow(const Replay& replay, SdlVideo& window, LatchedInput& windowKeys, AudioDevice& audio,
                        JsonTrace* trace, PlayerSettings& settings, bool* windowClosed) {
    TraceSink noTrace;
    // The replay player works on these keys, kept apart from windowKeys so that what the viewer
    // presses does not mix with the recorded input.
    LatchedInput gameKeys;
    ReplayPlayer player(replay, gameKeys, trace ? static_cast<TraceSink&>(*trace) : noTrace);
    MainLoop loop;
    PlayWindow video(window);
    video.watchReplay(player, replay.end, windowKeys, loop.overlay());
    SystemClock wallClock;
    AnsweringClock answering(wallClock, loop);
    // A pause shrinks with the viewing speed: 1000 ms at speed 4 blocks for 250.
    player.onBlock = [&](uint32_t ms) { answering.block(ms / video.speed()); };
    player.onTitleReturn = [] { restartGame(); };
    std::optional<PauseTracingClock> tracedClock;
    if (trace) tracedClock.emplace(player.clock(), *trace);
    Platform platform{video, gameKeys, tracedClock ? static_cast<ClockSource&>(*tracedClock) : player.clock(), audio,
                      player.trace()};
    if (trace) trace->countFrom(replay.start.frame);
    // The replay's own controls, not the viewer's, and set before startAt: under other bindings
    // the same recorded input could act differently.
    platform.keys = replayKeys(replay);
    platform.stickThreshold = replay.stickThreshold;
    loop.startAt(platform, replay.start, &settings);
    const int code = loop.run();
    traceQuit(trace, code, video.end());
    if (windowClosed) *windowClosed = video.closed();
    // Shown again at the speed of play.
    window.setSpeed(1);
    return code;
}

namespace {

// "2026-12-20T05:03:12Z" as "2026-12-20 05:03".
std::string shownWhen(const std::string& started) {
    // Sixteen characters reach to the end of the minutes, which the second substr needs; a shorter
    // text is shown as it is, an empty one as a question mark.
    if (started.size() < 16) return started.empty() ? "?" : started;
    return started.substr(0, 10) + " " + started.substr(11, 5);
}

std::string shownReached(int reached) {
    if (reached >= kReachedStaffRoll) return "staff roll";
    return reached > 0 ? "stage " + std::to_string(reached) : "";
}

// Counts 60 frames to the second and drops the remainder: 3725 frames are 62 seconds, shown as
// 1:02. Minutes run on past 59, with no hours.
std::string shownLength(int frames) {
    const int seconds = frames / 60;
    const std::string s = std::to_string(seconds % 60);
    return std::to_string(seconds / 60) + ":" + (s.size() < 2 ? "0" + s : s);
}

}  // namespace

void offerKeptReplays(PlayerSettings& player, const std::filesystem::path& folder,
                      std::function<bool(const Replay&)> watch) {
    // folder is copied into the callback, which can be called after this function has returned.
    // The list is read anew at each call.
    player.keptReplays = [folder] {
        std::vector<PauseMenu::ReplayItem> items;
        for (const KeptReplay& r : listKeptReplays(folder)) {
            items.push_back({pathText(r.path), shownWhen(r.started), r.damaged ? "" : shownLength(r.frames),
                             shownReached(r.reached), r.damaged});
        }
        return items;
    };
    player.watchReplay = [watch = std::move(watch)](const std::string& path) {
        const Launch launch{"orq"};
        Replay replay;
        // A replay that cannot be played returns true as well, because false means that the window
        // was closed.
        if (!loadReplayFile(launch, path, replay) || !replayPlaysHere(launch, path, replay, false)) return true;
        return watch(replay);
    };
    // Where links are not offered, shareReplay is left as it was. The callback passes the file's
    // bytes on as read, without parsing them first, and a failed read returns its reason as the
    // text.
    if (replayLinksOffered()) {
        player.shareReplay = [](const std::string& path) -> std::string {
            std::vector<uint8_t> bytes;
            std::string why;
            if (!readDataFile(path, bytes, why, kMaxReplayBytes)) return "The replay cannot be read: " + why;
            return shareReplayAsLink(std::string(bytes.begin(), bytes.end()));
        };
    }
}
