#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "game/main_loop.h"
#include "platform/audio/offline_audio.h"
#include "platform/platform.h"

// The real main loop on off-screen pieces, driven by a key script: each pass
// moves the clock on 17 ms and holds the keys the script gives that pass
// (and no others); onPass(pass) then says what the window reports.
struct ScriptedLoop {
    using Script = std::vector<std::pair<int, Key>>;

    int run(PlayerSettings& player, const Script& script, const std::function<WindowEvent(int)>& onPass) {
        video.onNextEvent = [&, this]() {
            ++pass;
            clock.block(17);
            for (int k = 0; k < static_cast<int>(Key::Count); ++k) input.setKey(static_cast<Key>(k), false);
            for (const auto& [at, k] : script)
                if (pass == at) input.setKey(k, true);
            return onPass(pass);
        };
        return loop.run(platform, 3, &player);
    }

    OffscreenVideo video;
    LatchedInput input;
    SimulatedClock clock;
    OfflineAudio audio;
    TraceSink trace;
    Platform platform{video, input, clock, audio, trace};
    MainLoop loop;  // last: shut down before the pieces it runs on
    int pass = 0;
};
