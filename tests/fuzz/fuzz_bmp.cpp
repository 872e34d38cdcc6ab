// The BMP reader on any bytes, into a surface as large as the header asks
// (within reason), so the pixel loops run on what the header promises.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/video/bmp.h"

namespace {
int headerSide(const uint8_t* data, size_t size, size_t at) {
    if (size < at + 4) return 8;
    const int32_t v =
        static_cast<int32_t>(data[at] | data[at + 1] << 8 | data[at + 2] << 16 | uint32_t(data[at + 3]) << 24);
    const long long side = std::llabs(static_cast<long long>(v));
    return side < 1 ? 1 : side > 64 ? 64 : static_cast<int>(side);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    Surface surface(headerSide(data, size, 18), headerSide(data, size, 22));
    decodeBmp(bytes, surface);
    return 0;
}
