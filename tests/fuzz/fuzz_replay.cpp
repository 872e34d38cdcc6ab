// The replay reader on any text (replay_checks.h says what is held).
#include <cstdint>
#include <string_view>

#include "replay_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    checkReplayText(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
