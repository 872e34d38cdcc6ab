// The runner's input-script parser on any text, and the keys it then gives.
#include <cstdint>
#include <sstream>
#include <string>

#include "headless/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    InputScript script;
    std::string error;
    if (!script.parse(in, error)) {
        if (error.empty()) __builtin_trap();  // every refusal says why
        return 0;
    }
    LatchedInput input;
    for (int frame : {0, 1, 60, 1 << 20, 2147483647}) script.apply(script.keysAt(frame), input);
    return 0;
}
