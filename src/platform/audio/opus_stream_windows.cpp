// The Windows build plays the desktop's renderings, all Vorbis: it reads no Opus.
#include "platform/audio/rendering_stream.h"

std::unique_ptr<RenderingStream> openOpusStream(const std::vector<uint8_t>& /*bytes*/) { return nullptr; }
