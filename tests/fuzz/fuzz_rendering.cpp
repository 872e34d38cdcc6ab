// The rendered music's reader on any bytes, with the build's record in
// front: the input is the record (up to its first empty line) and the
// rendering after it, put in a folder of their own and played as the game
// does. Nothing the record does not vouch for reaches the decoder, and what
// is played stays within full scale.
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/rendered_music.h"

namespace {

std::filesystem::path folder;

void removeFolder() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

void write(const std::string& name, std::string_view bytes) {
    std::ofstream(folder / name, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (std::filesystem::temp_directory_path() / "orq-fuzz-rendering-XXXXXX").string();
    if (!mkdtemp(pattern.data())) abort();
    folder = pattern;
    atexit(removeFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t blank = input.find("\n\n");
    const std::string_view record = blank == std::string_view::npos ? input : input.substr(0, blank + 1);
    const std::string_view rendering = blank == std::string_view::npos ? "" : input.substr(blank + 2);

    RenderingIndex index;
    std::string why;
    if (!parseRenderingIndex(record, index, why) && why.empty()) __builtin_trap();  // every refusal says why

    static const std::string midi = "a track";
    const std::string name = renderedTrackName(reinterpret_cast<const uint8_t*>(midi.data()), midi.size());
    write(kRenderingIndexName, record);
    write(name, rendering);
    RenderedMusic music(folder.string(), {});
    auto player = music.newPlayer();
    if (player->load(reinterpret_cast<const uint8_t*>(midi.data()), midi.size())) {
        player->play(2);
        std::vector<float> out(4096 * 2);
        for (int block = 0; block < 4; ++block) {
            music.render(out.data(), 4096);
            for (const float sample : out) {
                if (!(std::fabs(sample) <= 1.0f)) __builtin_trap();
            }
        }
    }
    return 0;
}
