#include <cstdio>
#include <ctime>

#include "platform/bmp.h"
#include "platform/message_box.h"
#include "platform/platform.h"
#include "platform/sdl_video.h"
#include "scenes/catalogue.h"
#include "shell/app.h"
#include "shell/command_line.h"
#include "shell/data_search.h"

namespace {

// The player's ship, as on the desktop icon.
void setWindowIcon(SdlVideo& video) {
    const KindInfo& ship = kindInfo(Kind::Jiki);
    Surface picture(ship.width, ship.height);
    if (loadBmp(ship.imageFile, picture)) video.setIcon(picture);
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLineResult commandLine = parseCommandLine(argc, argv);
    if (!commandLine.ok()) {
        std::fprintf(stderr, "orq: %s\n%s", commandLine.error.c_str(), usageText().c_str());
        return kExitUsage;
    }
    const CommandLine& options = commandLine.options;
    if (options.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s\n", versionText().c_str());
        return 0;
    }
    const DataSearchOutcome data = enterGameData(options.dataDir.value_or(""));
    if (!data.entered) {
        std::fprintf(stderr, "orq: %s\n", data.error.c_str());
        showStartupError(data.error);
        return 1;
    }
    if (!data.notice.empty()) std::fprintf(stderr, "orq: %s\n", data.notice.c_str());
    LatchedInput keys;
    auto video = SdlVideo::open(keys);
    if (!video) return 0;  // no window: nothing was created
    setWindowIcon(*video);
    SystemClock clock;
    auto audio = openAudioDevice();
    TraceSink noTrace;
    Platform platform{*video, keys, clock, *audio, noTrace};
    return runGame(platform, options.seed.value_or(static_cast<uint32_t>(std::time(nullptr))));
}
