#include "shell/launch.h"

#include "config/data_checksum.h"
#include "config/data_search.h"
#include "game/play_checksum.h"
#include "platform/atomic_write.h"
#include "platform/process.h"

#ifndef ORQ_VERSION
#define ORQ_VERSION "0.0.0"
#endif

void Launch::say(const std::string& text) const { std::fprintf(stderr, "%s: %s\n", program, text.c_str()); }

TraceFile openTrace(const Launch& launch, const std::string& name) {
    if (name == "-") return TraceFile(takeStandardOutput(), std::fclose);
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
