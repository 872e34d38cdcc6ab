// The keyed blit against a plain memcpy of the same bytes, on the largest
// pictures of the game. Bytes per second count the picture's whole area.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/video/bmp.h"
#include "platform/video/surface.h"

namespace {

struct Picture {
    const char* file;
    int width;
    int height;
};

const Picture kPictures[] = {
    {"zako13_changedsize.bmp", 294, 230},  // the stage-3 boss
    {"zako14_changedsize.bmp", 274, 190},
    {"zako9_changedsize.bmp", 248, 192},
    {"OP.bmp", 640, 480},       // the title, over the whole screen
    {"Tobiru1.bmp", 640, 480},  // a window of the wider dialogue picture
};

Surface loadPicture(const Picture& p) {
    std::filesystem::current_path(ORQ_DATA_DIR);
    Surface s(p.width, p.height);
    if (!loadBmp(p.file, s)) std::abort();
    return s;
}

void setBytes(benchmark::State& state, const Picture& p) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * p.width * p.height * 2);
    state.SetLabel(std::string(p.file) + " " + std::to_string(p.width) + "x" + std::to_string(p.height));
}

void BM_KeyedBlit(benchmark::State& state) {
    const Picture& p = kPictures[state.range(0)];
    const Surface picture = loadPicture(p);
    Surface screen(640, 480);
    for (auto _ : state) {
        screen.bltFast(0, 0, picture, {0, 0, p.width, p.height}, true);
        benchmark::ClobberMemory();
    }
    setBytes(state, p);
}

// The same picture through a single memcpy: the memory bandwidth to beat.
void BM_Memcpy(benchmark::State& state) {
    const Picture& p = kPictures[state.range(0)];
    const Surface picture = loadPicture(p);
    std::vector<uint16_t> to(static_cast<size_t>(p.width) * p.height);
    for (auto _ : state) {
        std::memcpy(to.data(), picture.row(0), to.size() * sizeof(uint16_t));
        benchmark::ClobberMemory();
    }
    setBytes(state, p);
}

// The pixel-at-a-time loop the span copy replaced, for comparison.
void BM_PerPixelKeyedBlit(benchmark::State& state) {
    const Picture& p = kPictures[state.range(0)];
    const Surface picture = loadPicture(p);
    Surface screen(640, 480);
    for (auto _ : state) {
        for (int y = 0; y < p.height; ++y) {
            const uint16_t* from = picture.row(y);
            uint16_t* to = screen.row(y);
            for (int x = 0; x < p.width; ++x)
                if (from[x] != kColorKey) to[x] = from[x];
        }
        benchmark::ClobberMemory();
    }
    setBytes(state, p);
}

void pictures(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < static_cast<int>(std::size(kPictures)); ++i) b->Arg(i);
}

BENCHMARK(BM_KeyedBlit)->Apply(pictures);
BENCHMARK(BM_Memcpy)->Apply(pictures);
BENCHMARK(BM_PerPixelKeyedBlit)->Apply(pictures);

}  // namespace
