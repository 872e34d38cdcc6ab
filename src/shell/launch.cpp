#include "shell/launch.h"

#include "config/data_checksum.h"
#include "config/data_search.h"
#include "game/play_checksum.h"
#include "platform/atomic_write.h"
#include "platform/printable.h"
#include "platform/process.h"

#ifndef ORQ_VERSION
#define ORQ_VERSION "0.0.0"
#endif

void Launch::say(const std::string& text) const { std::fprintf(stderr, "%s: %s\n", program, text.c_str()); }

TraceFile openTrace(const Launch& launch, const std::string& name) {
    if (name == "-") return TraceFile(takeStandardOutput(), std::fclose);
    std::string why;
    TraceFile out(openOutputFile(name, why), std::fclose);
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

bool replayPlaysHere(const Launch& launch, const std::string& path, const Replay& replay, bool runnerOptions) {
    std::string error;
    if (!runnerOptions && !replay.runnerOptions.empty()) {
        error = "this replay was made by orq-headless with --god; only orq-headless --replay plays it";
    } else {
        // Only a replay of the old format needs the data files read.
        replayFitsGame(replay, playChecksum(), replay.playChecksum.empty() ? dataChecksum() : "", error);
    }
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

bool saveReplay(const Launch& launch, const std::filesystem::path& path, const Replay& replay) {
    std::string error;
    if (writeFileAtomically(path, formatReplay(replay), error)) return true;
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
    std::error_code ec;
    if (fs::equivalent(a, b, ec)) return true;
    const fs::path left = fs::weakly_canonical(fs::absolute(a, ec), ec);
    const fs::path right = fs::weakly_canonical(fs::absolute(b, ec), ec);
    return !ec && left == right;
}

}  // namespace

bool outputIsInput(const Launch& launch, const std::vector<std::string>& inputs,
                   const std::vector<std::string>& outputs) {
    for (const std::string& out : outputs) {
        if (out.empty() || out == "-") continue;
        for (const std::string& in : inputs) {
            if (in.empty() || !sameFile(in, out)) continue;
            launch.say(printable(out) + " is both read and written by this run; name another file to write");
            return true;
        }
    }
    return false;
}
