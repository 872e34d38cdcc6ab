#pragma once
// What the replay fuzz targets hold of any text the reader is given: a
// refusal says why; what it accepts is held within the reader's bounds,
// comes back the same through the writer (all but the oldest format, which
// the writer no longer writes), and plays (its input and clock, without the
// game) for a bounded number of frames.
#include <string>
#include <string_view>

#include "platform/system/trace.h"
#include "replay/replay_file.h"
#include "replay/replay_player.h"

inline void checkReplayText(std::string_view text) {
    // Enough frames to pass every run and clock line of a small replay.
    constexpr int kPlayedFrames = 2000;
    constexpr int kReadingsPerFrame = 3;

    Replay replay;
    std::string error;
    if (!parseReplay(text, replay, error)) {
        if (error.empty()) __builtin_trap();  // every refusal says why
        return;
    }
    if (replay.lastFrame - replay.start.frame + 1 > kMaxReplayFrames) __builtin_trap();
    for (const KeyList& keys : replay.keys.keys) {
        if (keys.size() > 16) __builtin_trap();
    }
    for (const ClockLine& line : replay.clock) {
        if (line.offsets.size() > kMaxReadingsPerFrame) __builtin_trap();
    }

    // The writer writes the newest format; a replay of format 1 (the data
    // files' checksum in place of the play checksum) has no such form.
    if (!replay.playChecksum.empty()) {
        Replay again;
        if (!parseReplay(formatReplay(replay), again, error) || !(again == replay)) __builtin_trap();
    }

    LatchedInput input;
    TraceSink sink;
    ReplayPlayer player(replay, input, sink);
    for (int frame = 0; frame < kPlayedFrames && !player.finished(); ++frame) {
        player.trace().frameBegins();
        for (int r = 0; r < kReadingsPerFrame; ++r) player.clock().now();
        for (Key key : {Key::Up, Key::Z, Key::Return}) input.keyPressed(key);
    }
}
