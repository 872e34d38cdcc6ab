#include "platform/system/hangup.h"

#include <csignal>

namespace {

#ifdef SIGHUP
// SDL turns SIGTERM into a quit event; raise is safe in a handler.
extern "C" void onHangup(int) { std::raise(SIGTERM); }
#endif

}  // namespace

void treatHangupAsTerminate() {
#ifdef SIGHUP
    const auto previous = std::signal(SIGHUP, onHangup);
    if (previous == SIG_IGN) std::signal(SIGHUP, SIG_IGN);
#endif
}
