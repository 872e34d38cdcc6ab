#include <ctime>

#include "platform/sdl_video.h"
#include "shell/app.h"

int main() {
    auto video = SdlVideo::open();
    if (!video) return 0;  // no window: nothing was created
    return runGame(*video, static_cast<uint32_t>(std::time(nullptr)));
}
