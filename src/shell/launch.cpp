#include "shell/launch.h"

#include <unistd.h>

#include "config/data_files.h"
#include "config/data_search.h"
#include "platform/atomic_write.h"

#ifndef ORQ_VERSION
#define ORQ_VERSION "0.0.0"
#endif

void Launch::say(const std::string& text) const { std::fprintf(stderr, "%s: %s\n", program, text.c_str()); }

TraceFile openTrace(const Launch& launch, const std::string& name) {
    if (name == "-") {
        std::fflush(stdout);
        TraceFile out(fdopen(dup(STDOUT_FILENO), "w"), std::fclose);
        dup2(STDERR_FILENO, STDOUT_FILENO);
        return out;
    }
    TraceFile out(std::fopen(name.c_str(), "w"), std::fclose);
    if (!out) launch.say("cannot write trace file " + name);
    return out;
}

bool enterData(const Launch& launch, const std::string& option, std::string& error) {
    const DataSearchOutcome data = enterGameData(option);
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
        replayFitsGame(replay, dataChecksum(), error);
    }
    if (!error.empty()) {
        launch.say(path + ": " + error);
        return false;
    }
    if (const std::string note = replayVersionNote(replay); !note.empty()) launch.say(note);
    return true;
}

std::shared_future<std::string> dataChecksumLater() {
    // Where no thread can be had, it is worked out when it is asked for.
    return std::async(std::launch::async | std::launch::deferred, [] { return dataChecksum(); }).share();
}

Replay recordingHeader(uint32_t seed) {
    Replay header;
    header.gameVersion = ORQ_VERSION;
    header.seed = seed;
    return header;
}

Replay withDataChecksum(Replay replay, const std::shared_future<std::string>& checksum) {
    replay.dataChecksum = checksum.get();
    return replay;
}

bool saveReplay(const Launch& launch, const std::filesystem::path& path, const Replay& replay) {
    std::string error;
    if (writeFileAtomically(path, formatReplay(replay), error)) return true;
    launch.say("the replay is lost: " + error);
    return false;
}
